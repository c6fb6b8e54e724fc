import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, render } from "@testing-library/react";
import { createElement } from "react";
import {
  PRESENCE_INTERVAL_MS,
  presenceOf,
  setPresenceDeps,
  startPresence,
  usePresence,
} from "../../../src/core/caches/presence";
import { setRequestBase, setTransport } from "../../../src/core/api";

interface Beat {
  url: string;
  init: RequestInit;
  answer: (status: number, body?: unknown) => void;
  fail: () => void;
}

let beats: Beat[];
let visible: boolean;
const doc = new EventTarget();
const win = new EventTarget();

beforeEach(() => {
  vi.useFakeTimers();
  beats = [];
  visible = true;
  setRequestBase("https://api.example");
  setTransport({
    fetch: ((url: string, init: RequestInit) =>
      new Promise<Response>((resolve, reject) =>
        beats.push({
          url,
          init,
          answer: (status, body) => resolve(new Response(JSON.stringify(body ?? {}), { status })),
          fail: () => reject(new TypeError("Failed to fetch")),
        }),
      )) as unknown as typeof fetch,
  });
  setPresenceDeps({
    visible: () => visible,
    document: doc,
    window: win,
  });
});

afterEach(() => {
  setPresenceDeps();
  setTransport();
  setRequestBase();
  vi.useRealTimers();
});

const settle = () => vi.advanceTimersByTimeAsync(0);

describe("startPresence", () => {
  it("beats at once, every minute and on visibility changes and page hide, telling whether the page is on screen", async () => {
    const stop = startPresence("tok");
    expect(beats).toHaveLength(1);
    expect(beats[0]!.url).toBe("https://api.example/presence");
    expect(beats[0]!.init).toMatchObject({
      method: "POST",
      keepalive: true,
      headers: { "content-type": "application/json", authorization: "Bearer tok" },
      body: '{"active":true}',
    });
    await vi.advanceTimersByTimeAsync(PRESENCE_INTERVAL_MS);
    expect(beats).toHaveLength(2);
    visible = false;
    doc.dispatchEvent(new Event("visibilitychange"));
    win.dispatchEvent(new Event("pagehide"));
    expect(beats.slice(2).map((b) => b.init.body)).toEqual(['{"active":false}', '{"active":false}']);
    stop();
    await vi.advanceTimersByTimeAsync(PRESENCE_INTERVAL_MS * 3);
    doc.dispatchEvent(new Event("visibilitychange"));
    expect(beats).toHaveLength(4);
  });

  it("shows the answer's dots, away winning, and keeps them on failures", async () => {
    const stop = startPresence("tok");
    beats[0]!.answer(200, { active: ["a", "b", 7, null], away: ["b", "c"] });
    await settle();
    expect(["a", "b", "c", "d"].map(presenceOf)).toEqual(["active", "away", "away", undefined]);
    for (const next of [(b: Beat) => b.answer(503), (b: Beat) => b.fail(), (b: Beat) => b.answer(200, ["a"])]) {
      await vi.advanceTimersByTimeAsync(PRESENCE_INTERVAL_MS);
      next(beats.at(-1)!);
      await settle();
      expect(presenceOf("c")).toBe("away");
    }
    stop();
  });

  it("tells the views only when the table changes, and leaves no dot after a stop, even for a late answer", async () => {
    let renders = 0;
    function Dot() {
      renders++;
      return createElement("span", null, usePresence("a") ?? "none");
    }
    const view = render(createElement(Dot));
    const stop = startPresence("tok");
    await act(async () => {
      beats[0]!.answer(200, { active: ["a"], away: [] });
      await settle();
    });
    expect(view.container.textContent).toBe("active");
    const afterFirst = renders;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(PRESENCE_INTERVAL_MS);
      beats[1]!.answer(200, { active: ["a"], away: [] });
      await settle();
    });
    expect(renders).toBe(afterFirst);

    await act(async () => {
      await vi.advanceTimersByTimeAsync(PRESENCE_INTERVAL_MS);
      stop();
      beats[2]!.answer(200, { active: ["a"], away: ["z"] });
      await settle();
    });
    expect(view.container.textContent).toBe("none");
    expect(presenceOf("z")).toBeUndefined();
    view.unmount();
  });

  it("sends nothing without a token", () => {
    startPresence("")();
    expect(beats).toEqual([]);
  });
});
