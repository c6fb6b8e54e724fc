// When the engine tries again, and how soon it knows the service is away: no answer goes again on the next tick,
// a struggling service is given more time each try (sends and pulls each on their own), and every sign that the
// service answers again sends at once.
import { afterEach, describe, expect, it } from "vitest";
import { ConnectionLoop, type Direction } from "../../../src/core/sync/connection-loop";
import { item } from "../../support/fixtures";
import { apiError, emptySync, harness, op, teardown, type Harness } from "../../support/sync-harness";

const applied = (cursor: number) => (wire: { id: string }) => ({
  results: [{ id: wire.id, status: "applied" as const }],
  cursor,
  sync: emptySync(cursor),
});
const sends = (h: Harness) => h.service.log.filter((l) => l.startsWith("ops"));
const pulls = (h: Harness) => h.service.log.filter((l) => l.startsWith("pull"));

describe("trying again", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("sends work again on every tick while nothing answers, so it goes within a tick of the service's return", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    let away = true;
    h.service.ops = (wire) => {
      if (away) throw new TypeError("Failed to fetch");
      return applied(1)(wire);
    };
    const pull = h.service.pull;
    h.service.pull = (since) => {
      if (away) throw new TypeError("Failed to fetch");
      return pull(since);
    };
    h.engine.start();
    await h.run(60_500);
    // At once and then once a second: the same operation, never two at a time.
    expect(sends(h)).toHaveLength(61);
    expect(h.store.get().connectionStatus).toBe("offline");
    away = false;
    await h.run(1_000);
    expect(h.store.get().pending).toEqual([]);
    expect(h.store.get().connectionStatus).toBe("online");
  });

  it.each([
    ["the live socket opening", (h: Harness) => h.service.live[0]!.link!.opened!()],
    ["the network coming back", (h: Harness) => void h.page.dispatchEvent(new Event("online"))],
    ["an answer to another request", (h: Harness) => h.service.live[0]!.bump(0)],
  ])("waits out a struggling service until %s, then sends at once", async (_name, sign) => {
    h = harness(
      { items: [item("A")], pending: [op("o1", "A", { readyAt: Date.UTC(2026, 2, 2, 9, 0, 1) })] },
      undefined,
      { websocket: true },
    );
    let busy = true;
    h.service.ops = (wire) => {
      if (busy) throw apiError(503);
      return applied(1)(wire);
    };
    h.engine.start();
    await h.run(40_000);
    // 1, 2, 4, 8 and 16 s apart: the next one would wait 30 s more.
    expect(sends(h)).toHaveLength(6);
    busy = false;
    sign(h);
    await h.run(100);
    expect(sends(h)).toHaveLength(7);
    expect(h.store.get().pending).toEqual([]);
  });
});

describe("sends and pulls, each waiting out its own failures", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("keeps polling on its own clock while the service turns a send away, and those polls do not cut the send's wait short", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    h.service.ops = () => {
      throw apiError(503);
    };
    const started = Date.now();
    const pulledAt: number[] = [];
    const pull = h.service.pull;
    h.service.pull = (since) => {
      pulledAt.push(Date.now() - started);
      return pull(since);
    };
    h.engine.start();
    await h.run(50_000);
    expect(pulledAt).toEqual([0, 15_000, 30_000, 45_000]);
    // At 0, 1, 3, 7, 15 and 31 s: the next waits 30 s.
    expect(sends(h)).toHaveLength(6);
  });

  it("sends new work at once while the pulls wait out a struggling service", async () => {
    h = harness({ items: [item("A")] });
    h.service.pull = () => {
      throw apiError(503);
    };
    h.engine.start();
    await h.run(10_000);
    // At 0, 1, 3 and 7 s: the next waits until 15 s.
    expect(pulls(h)).toHaveLength(4);
    h.store.set({ pending: [op("o1", "A")] });
    await h.run(100);
    expect(sends(h)).toHaveLength(1);
    expect(h.store.get().pending).toEqual([]);
  });

  it("sends waiting work at once when a poll is answered after failed ones", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A", { readyAt: Date.UTC(2026, 2, 2, 9, 0, 20) })] });
    let busy = true;
    h.service.ops = (wire) => {
      if (busy) throw apiError(503);
      return applied(1)(wire);
    };
    const pull = h.service.pull;
    h.service.pull = (since) => {
      if (busy) throw apiError(503);
      return pull(since);
    };
    h.engine.start();
    await h.run(55_000);
    // Sends at 20, 21, 23, 27, 35 and 51 s, the next not before 81 s; polls at 0, 1, 3, 7, 15 and 31 s, the next
    // at 61 s.
    expect(sends(h)).toHaveLength(6);
    expect(pulls(h)).toHaveLength(6);
    busy = false;
    await h.run(6_500);
    expect(sends(h)).toHaveLength(7);
    expect(h.store.get().pending).toEqual([]);
  });
});

describe("which signs clear which wait", () => {
  const poll = (loop: ConnectionLoop) => loop.pulled(loop.refreshCount);
  const askedPull = (loop: ConnectionLoop) => {
    loop.refreshAsked();
    loop.pulled(loop.refreshCount);
  };
  const cases: [string, Direction[], (loop: ConnectionLoop) => void, Direction[], "same tick"?][] = [
    ["a poll answered as the ones before it leaves a send's wait", ["send"], poll, ["send"]],
    ["a pull that a refresh asked for clears a send's wait", ["send"], askedPull, []],
    ["a poll answered after failed ones clears both waits", ["send", "pull"], poll, []],
    ["a send or a receipt batch taken clears a pull's wait", ["pull"], (loop) => loop.answered(), []],
    ["the live socket opening clears both waits", ["send", "pull"], (loop) => loop.serviceBack(), []],
    ["the pull of the tick whose send was turned away leaves its wait", ["send"], askedPull, ["send"], "same tick"],
  ];
  it.each(cases)("%s", (_name, failed, sign, waitingAfter, when) => {
    const loop = new ConnectionLoop({ now: () => Date.UTC(2026, 2, 2), message: () => {}, resume: () => {} });
    const waiting = () => (["send", "pull"] as const).filter((d) => !loop.due(d));
    loop.tickStarts();
    for (const direction of failed) {
      if (direction === "send") loop.sendFailed("answered");
      else loop.pullFailed("answered");
    }
    if (when !== "same tick") {
      loop.tickEnds();
      loop.tickStarts();
    }
    // Each direction waits out its own failures only.
    expect(waiting()).toEqual(failed);
    sign(loop);
    expect(waiting()).toEqual(waitingAfter);
  });
});

describe("knowing the service is away", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("asks the service's health when a request is unanswered for 2.5 s, and is offline from the request's start when that fails", async () => {
    h = harness({ items: [item("A")] });
    h.engine.start();
    await h.run(100);
    h.service.ops = () => new Promise(() => {});
    h.service.reachable = () => false;
    const sentAt = Date.now();
    h.store.set({ pending: [op("o1", "A")] });
    await h.run(2_400);
    expect(h.service.log).not.toContain("probe");
    expect(h.store.get().connectionStatus).toBe("online");
    await h.run(200);
    expect(h.service.log.filter((l) => l === "probe")).toHaveLength(1);
    expect(h.store.get()).toMatchObject({ connectionStatus: "offline", offlineSince: sentAt });
  });

  it("stays online when a slow request's health check answers, and takes the slow answer when it comes", async () => {
    h = harness({ items: [item("A")] });
    h.engine.start();
    await h.run(100);
    let answer: (v: unknown) => void = () => {};
    h.service.ops = (wire) => new Promise((resolve) => (answer = () => resolve(applied(1)(wire)))) as never;
    h.store.set({ pending: [op("o1", "A")] });
    await h.run(10_000);
    expect(h.service.log).toContain("probe");
    expect(h.store.get().connectionStatus).toBe("online");
    answer(null);
    await h.run(10);
    expect(h.store.get().pending).toEqual([]);
  });

  it("asks at once when the live socket drops, and is offline from then when nothing answers", async () => {
    h = harness({}, undefined, { websocket: true });
    h.engine.start();
    await h.run(100);
    h.service.reachable = () => false;
    const lostAt = Date.now();
    h.service.live[0]!.link!.lost!();
    await h.run(10);
    expect(h.store.get()).toMatchObject({ connectionStatus: "offline", offlineSince: lostAt });
  });

  it.each([
    ["the health check fails too", false, "offline"],
    ["the health check answers", true, "online"],
  ])("asks when the socket goes silent, and is offline from when it was last heard if %s", async (_n, up, after) => {
    h = harness({}, undefined, { websocket: true });
    h.engine.start();
    await h.run(100);
    h.service.reachable = () => up;
    const heardAt = Date.now() - 3_000;
    const before = h.service.log.length;
    h.service.live[0]!.link!.silent!(heardAt);
    await h.run(10);
    expect(h.service.log.slice(before)).toContain("probe");
    expect(h.store.get().connectionStatus).toBe(after);
    if (!up) expect(h.store.get().offlineSince).toBe(heardAt);
  });

  it("is offline from the start of a pull that was cut short without an answer, though its health check answered", async () => {
    h = harness();
    h.engine.start();
    await h.run(100);
    let began = 0;
    h.service.pull = async () => {
      began ||= Date.now();
      await new Promise((r) => setTimeout(r, 9_000));
      throw new DOMException("The service did not answer in time.", "TimeoutError");
    };
    await h.run(26_000);
    expect(h.service.log).toContain("probe");
    expect(h.store.get()).toMatchObject({ connectionStatus: "offline", offlineSince: began });
  });

  it("asks again when the socket drops while a health check begun before it is still out, and is offline when that fails", async () => {
    h = harness({}, undefined, { websocket: true });
    h.engine.start();
    await h.run(100);
    // Each check answers, a second later, for the moment it was asked.
    let up = true;
    h.service.reachable = () => {
      const answer = up;
      return new Promise((r) => setTimeout(() => r(answer), 1_000));
    };
    const before = h.service.log.length;
    h.service.live[0]!.link!.silent!(Date.now());
    await h.run(500);
    up = false;
    const lostAt = Date.now();
    h.service.live[0]!.link!.lost!();
    await h.run(2_000);
    expect(h.service.log.slice(before).filter((l) => l === "probe")).toHaveLength(2);
    expect(h.store.get()).toMatchObject({ connectionStatus: "offline", offlineSince: lostAt });
  });

  it("stays online when the socket drops and the service still answers", async () => {
    h = harness({}, undefined, { websocket: true });
    h.engine.start();
    await h.run(100);
    h.service.live[0]!.link!.lost!();
    await h.run(10);
    expect(h.service.log).toContain("probe");
    expect(h.store.get().connectionStatus).toBe("online");
  });
});
