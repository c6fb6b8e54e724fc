import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { HostBridge } from "../../../src/shell/bridge";
import {
  BADGE_TIMEOUT_MS,
  clearAppBadge,
  overlayText,
  refreshAppBadge,
  setBadgeDeps,
  startAppBadge,
  tabTitle,
} from "../../../src/app/host/app-badge";
import { setRequestBase, setTransport } from "../../../src/core/api";

type Answer = { status: number; body?: unknown } | "offline" | "hang" | "unreadable" | "slow";

// The service per token, the host's window commands and the page title, with one log of what happened.
// `launcherCount` "agent": the page decides from its user agent, as in the real window.
function world(launcherCount: boolean | "agent" = false) {
  const answers = new Map<string, Answer>();
  const requests: string[] = [];
  // "slow" answers wait (deaf to aborts) until released with a count.
  const slow: ((count: number) => void)[] = [];
  const host: string[] = [];
  let title = "";
  const fetch = vi.fn(async (url: string | URL | Request, init?: RequestInit) => {
    const token = String((init?.headers as Record<string, string>).authorization).replace("Bearer ", "");
    requests.push(`${String(url)} ${token}`);
    const answer = answers.get(token) ?? { status: 200, body: { count: 0 } };
    if (answer === "offline") throw new TypeError("Failed to fetch");
    if (answer === "hang")
      return new Promise<Response>((_, reject) =>
        init?.signal?.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError"))),
      );
    if (answer === "slow")
      return new Promise<Response>((resolve) =>
        slow.push((count) => resolve(new Response(JSON.stringify({ count }), { status: 200 }))),
      );
    if (answer === "unreadable") return new Response("<html>", { status: 200 });
    return new Response(JSON.stringify(answer.body ?? {}), { status: answer.status });
  });
  const bridge: HostBridge = {
    invoke: async <T>(command: string, args?: Record<string, unknown>) => {
      host.push(`${command} ${JSON.stringify(args?.value ?? null)}`);
      return null as T;
    },
    listen: async () => () => {},
    emit: async () => {},
  };
  let tokens = ["t1"];
  const dropped: string[] = [];
  const target = new EventTarget();
  setTransport({ fetch: fetch as unknown as typeof globalThis.fetch });
  setRequestBase("https://api.example");
  setBadgeDeps({
    signIns: () => tokens.map((token) => ({ token, companyId: `c_${token}`, personId: `p_${token}` })),
    dropSignIn: async (gone) => void dropped.push(gone.companyId),
    bridge: () => bridge,
    ...(launcherCount === "agent" ? {} : { launcherCount: () => launcherCount }),
    drawOverlay: (n) => `png:${n}`,
    setTitle: (t) => void (title = t),
    target,
  });
  return {
    answers,
    requests,
    release: (count: number) => slow.splice(0).forEach((r) => r(count)),
    host,
    target,
    title: () => title,
    dropped,
    signIn: (...t: string[]) => void (tokens = t),
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  setBadgeDeps();
  setTransport();
  setRequestBase();
  vi.useRealTimers();
});

describe("texts", () => {
  it.each([
    [0, "Orvanet", "0"],
    [1, "(1) Orvanet", "1"],
    [9, "(9) Orvanet", "9"],
    [10, "(10) Orvanet", "9+"],
    [99, "(99) Orvanet", "9+"],
    [100, "(99+) Orvanet", "9+"],
  ])("count %i reads %s in the title and %s on the overlay", (count, title, overlay) => {
    expect(tabTitle(count)).toBe(title);
    expect(overlayText(count)).toBe(overlay);
  });
});

describe("the number shown", () => {
  it("sums the answered counts of every sign-in and keeps the last number when none answers", async () => {
    const w = world();
    w.signIn("a", "b");
    const cases: [Answer, Answer, string][] = [
      [{ status: 200, body: { count: 3 } }, { status: 200, body: { count: 4 } }, "(7) Orvanet"],
      [{ status: 200, body: { count: 3 } }, "offline", "(3) Orvanet"],
      [{ status: 200, body: { count: 5 } }, "hang", "(5) Orvanet"],
      [{ status: 200, body: { count: 2.7 } }, { status: 200, body: { count: -2 } }, "(2) Orvanet"],
      [{ status: 200, body: { count: "4" } }, { status: 200, body: { count: 1 } }, "(1) Orvanet"],
      ["offline", "hang", "(1) Orvanet"], // nobody answered: unchanged
      ["unreadable", { status: 503 }, "(1) Orvanet"], // an outage is no answer, not 0
      [{ status: 401 }, { status: 429 }, "Orvanet"], // a refused sign-in counts 0
    ];
    for (const [a, b, title] of cases) {
      w.answers.set("a", a);
      w.answers.set("b", b);
      refreshAppBadge(0);
      await vi.advanceTimersByTimeAsync(BADGE_TIMEOUT_MS);
      expect(w.title()).toBe(title);
    }
    expect(w.requests[0]).toBe("https://api.example/badge a");
    // The refused sign-in was handed on to leave the device's list; nothing else was.
    expect(w.dropped).toEqual(["c_a"]);
  });

  it("lays the overlay on the taskbar, or sets the launcher's count, only when the number changes", async () => {
    for (const launcher of [false, true]) {
      const w = world(launcher);
      for (const count of [3, 3, 12, 0]) {
        w.answers.set("t1", { status: 200, body: { count } });
        refreshAppBadge(0);
        await vi.advanceTimersByTimeAsync(0);
      }
      expect(w.host).toEqual(
        launcher
          ? [
              "plugin:window|set_badge_count 3",
              "plugin:window|set_badge_count 12",
              "plugin:window|set_badge_count null",
            ]
          : [
              'plugin:window|set_overlay_icon "png:3"',
              'plugin:window|set_overlay_icon "png:12"',
              "plugin:window|set_overlay_icon null",
            ],
      );
    }
  });
});

describe("where the number goes on each desktop", () => {
  const agents: [string, string, string][] = [
    [
      "Linux (WebKitGTK)",
      "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15",
      "plugin:window|set_badge_count 4",
    ],
    [
      "macOS",
      "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)",
      "plugin:window|set_badge_count 4",
    ],
    [
      "Windows",
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36 Edg/120.0",
      'plugin:window|set_overlay_icon "png:4"',
    ],
  ];
  it.each(agents)("%s", async (_, agent, call) => {
    const real = Object.getOwnPropertyDescriptor(window.navigator, "userAgent");
    Object.defineProperty(window.navigator, "userAgent", { value: agent, configurable: true });
    try {
      const w = world("agent");
      w.answers.set("t1", { status: 200, body: { count: 4 } });
      refreshAppBadge(0);
      await vi.advanceTimersByTimeAsync(0);
      expect(w.host).toEqual([call]);
    } finally {
      if (real) Object.defineProperty(window.navigator, "userAgent", real);
      else delete (window.navigator as { userAgent?: string }).userAgent;
    }
  });
});

describe("refresh timing", () => {
  it("makes one request per sign-in for a burst of changes, 700 ms after the last", async () => {
    const w = world();
    w.signIn("a", "b");
    for (let i = 0; i < 10; i++) {
      refreshAppBadge();
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(w.requests).toEqual([]);
    await vi.advanceTimersByTimeAsync(599);
    expect(w.requests).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(w.requests).toHaveLength(2);
  });

  it("runs exactly once more, 700 ms later, when asked during a running refresh", async () => {
    const w = world();
    w.answers.set("t1", "hang");
    refreshAppBadge(0);
    await vi.advanceTimersByTimeAsync(0);
    refreshAppBadge(0);
    refreshAppBadge(0);
    await vi.advanceTimersByTimeAsync(10);
    expect(w.requests).toHaveLength(1);
    w.answers.set("t1", { status: 200, body: { count: 2 } });
    await vi.advanceTimersByTimeAsync(BADGE_TIMEOUT_MS - 10); // the hanging one gives up
    expect(w.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(699);
    expect(w.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(w.requests).toHaveLength(2);
    expect(w.title()).toBe("(2) Orvanet");
    await vi.advanceTimersByTimeAsync(10_000);
    expect(w.requests).toHaveLength(2);
  });

  it("refreshes at start, every minute, on focus and on visibility changes, until stopped", async () => {
    const w = world();
    const stop = startAppBadge();
    await vi.advanceTimersByTimeAsync(0);
    expect(w.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(w.requests).toHaveLength(2);
    w.target.dispatchEvent(new Event("focus"));
    await vi.advanceTimersByTimeAsync(0);
    w.target.dispatchEvent(new Event("visibilitychange"));
    await vi.advanceTimersByTimeAsync(0);
    expect(w.requests).toHaveLength(4);
    stop();
    w.target.dispatchEvent(new Event("focus"));
    await vi.advanceTimersByTimeAsync(180_000);
    expect(w.requests).toHaveLength(4);
  });
});

describe("signing out", () => {
  it("removes the overlay and sets the plain title, and nothing begun before brings a number back", async () => {
    const w = world();
    w.answers.set("t1", { status: 200, body: { count: 4 } });
    refreshAppBadge(0);
    await vi.advanceTimersByTimeAsync(0);
    expect(w.title()).toBe("(4) Orvanet");

    // A refresh in flight and another pending when the person signs out of everything.
    w.answers.set("t1", "slow");
    refreshAppBadge(0);
    await vi.advanceTimersByTimeAsync(0);
    refreshAppBadge();
    clearAppBadge();
    expect(w.title()).toBe("Orvanet");
    expect(w.host.at(-1)).toBe("plugin:window|set_overlay_icon null");
    w.release(6);
    w.answers.set("t1", { status: 200, body: { count: 4 } });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(w.title()).toBe("Orvanet");
    expect(w.host.at(-1)).toBe("plugin:window|set_overlay_icon null");
    expect(w.requests).toHaveLength(2);

    // Stopping does the same for what the watch had begun.
    const stop = startAppBadge();
    w.answers.set("t1", "slow");
    await vi.advanceTimersByTimeAsync(60_000);
    refreshAppBadge();
    stop();
    w.release(9);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(w.title()).toBe("(4) Orvanet"); // the watch's first refresh, finished before the stop
    expect(w.requests).toHaveLength(4);
  });

  it("shows 0 when the device holds no sign-in", async () => {
    const w = world();
    w.answers.set("t1", { status: 200, body: { count: 4 } });
    refreshAppBadge(0);
    await vi.advanceTimersByTimeAsync(0);
    w.signIn();
    refreshAppBadge(0);
    await vi.advanceTimersByTimeAsync(0);
    expect(w.title()).toBe("Orvanet");
  });
});
