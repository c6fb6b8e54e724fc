// When the engine tries again, and how soon it knows the service is away: no answer goes again on the next tick,
// a struggling service is given more time each try, and every sign that the service answers again sends at once.
import { afterEach, describe, expect, it } from "vitest";
import { item } from "../../support/fixtures";
import { apiError, emptySync, harness, op, teardown, type Harness } from "../../support/sync-harness";

const applied = (cursor: number) => (wire: { id: string }) => ({
  results: [{ id: wire.id, status: "applied" as const }],
  cursor,
  sync: emptySync(cursor),
});
const sends = (h: Harness) => h.service.log.filter((l) => l.startsWith("ops"));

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
