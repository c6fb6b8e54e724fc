import { afterEach, describe, expect, it } from "vitest";
import { framePatch } from "../../../src/core/sync";
import type { State } from "../../../src/core/state";
import { event, item, memberState } from "../../support/fixtures";
import { emptySync, harness, op, teardown, type Harness } from "../../support/sync-harness";

const ME = { companyId: "c1", personId: "me" };
const base = (extra: Partial<State> = {}) => memberState({ cursor: 10, items: [item("A", { version: 10 })], ...extra });
const frame = (extra: Record<string, unknown> = {}) => ({
  type: "events",
  prevCursor: 10,
  cursor: 11,
  items: [item("A", { version: 11, body: "new" })],
  events: [event("x1", "A", { actorId: "sam" })],
  ...extra,
});

describe("live frames", () => {
  const degraded: [string, Partial<State>, Record<string, unknown> | null][] = [
    ["prevCursor one behind the local cursor", {}, { prevCursor: 9 }],
    ["prevCursor ahead of the local cursor", {}, { prevCursor: 11, cursor: 12 }],
    ["cursor below prevCursor", {}, { cursor: 9 }],
    ["cursor that is not a number", {}, { cursor: "eleven" }],
    ["items not a list", {}, { items: null }],
    ["events not a list", {}, { events: {} }],
    ["a malformed item", {}, { items: [{ id: "A" }] }],
    ["a record of another person", { meId: "sam" }, {}],
    ["an item with the person's own action in flight", { pending: [op("o1", "A")] }, {}],
    ["an item with the person's pending claim", { pending: [op("o1", "A", { kind: "claim", payload: {} })] }, {}],
    [
      "an own reply without operation id while a reply is pending",
      { items: [item("A", { version: 10 }), item("B")], pending: [op("o1", "B", { kind: "reply" })] },
      { items: [], events: [event("x1", "B", { actorId: "me" })] },
    ],
    [
      "an own reply carrying the pending operation's id",
      { items: [item("A", { version: 10 }), item("B")], pending: [op("o1", "B", { kind: "reply" })] },
      { items: [], events: [event("x1", "B", { actorId: "me", data: { operationId: "o1" } })] },
    ],
    ["null", {}, null],
  ];
  it.each(degraded)("are not applied for %s", (_name, state, change) => {
    expect(framePatch(base(state), change === null ? null : frame(change), ME)).toBeNull();
  });

  it("apply newer items and events, keep local events of pending operations, and move the cursor", () => {
    const state = base({
      items: [item("A", { version: 10 }), item("B", { version: 12, body: "local" })],
      events: [event("local1", "B")],
      pending: [op("o1", "B", { kind: "set_pin", payload: { pinned: true }, localEventId: "local1" })],
    });
    const patch = framePatch(
      state,
      frame({
        items: [
          item("A", { version: 11, body: "new" }),
          item("B", { version: 11, body: "stale" }),
          item("C", { version: 11 }),
        ],
        events: [event("x1", "A", { actorId: "sam" }), event("local1", "B", { body: "theirs" })],
      }),
      ME,
    )!;
    expect(patch.items!.map((i) => `${i.id}:${i.body}`)).toEqual(["A:new", "B:local", "C:Body of C"]);
    expect(patch.events!.map((e) => `${e.id}:${e.body}`)).toEqual(["local1:hello", "x1:hello"]);
    expect(patch.cursor).toBe(11);
  });

  it("confirm the replies they bring for this account's receipts, once each", () => {
    const delivery = {
      account: "c1:me",
      confirmedIds: ["x0"],
      receivedIds: [],
      readIds: [],
      readRequests: [],
      receipts: [],
    };
    const replies = [
      event("x0", "A", { actorId: "sam" }),
      event("x1", "A", { actorId: "sam" }),
      event("n1", "A", { kind: "claimed", actorId: "sam" }),
    ];
    expect(
      framePatch(base({ replyDelivery: delivery }), frame({ events: replies }), ME)!.replyDelivery?.confirmedIds,
    ).toEqual(["x0", "x1"]);
    expect(
      framePatch(base({ replyDelivery: { ...delivery, account: "c1:sam" } }), frame({ events: replies }), ME)!
        .replyDelivery,
    ).toBeUndefined();
  });

  it("pending operations of another account do not hold a frame back", () => {
    expect(framePatch(base({ pending: [op("o1", "A", { personId: "sam" })] }), frame(), ME)).not.toBeNull();
  });
});

describe("live frames through the engine", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  async function live(state: Partial<State>) {
    h = harness(state);
    const caps = h.service.capabilities;
    h.service.capabilities = () => ({ ...(caps() as object), transport: "websocket" }) as never;
    h.service.pull = (since) => emptySync(10, { snapshot: since < 0, items: state.items ?? [] });
    h.engine.start();
    await h.run(100);
    h.service.log.length = 0;
    return h;
  }

  it("an applicable frame changes the store and saves without a pull", async () => {
    const { service, store, run } = await live({ cursor: 10, items: [item("A", { version: 10 })] });
    service.live[0]!.frame!(frame() as never);
    await run(10);
    expect(store.get().items[0]!.body).toBe("new");
    expect(store.get().cursor).toBe(11);
    expect(service.log).toEqual(["save"]);
  });

  it("a frame one behind the local cursor turns into a pull", async () => {
    const { service, store, run } = await live({ cursor: 10, items: [item("A", { version: 10 })] });
    service.live[0]!.frame!(frame({ prevCursor: 9 }) as never);
    await run(10);
    expect(store.get().items[0]!.body).toBe("Body of A");
    expect(service.log.filter((l) => l.startsWith("pull"))).toHaveLength(1);
  });

  it("a frame during a tick is not applied but pulled after it", async () => {
    const { service, store, run } = await live({ cursor: 10, items: [item("A", { version: 10 }), item("B")] });
    let release: () => void = () => {};
    service.ops = (wire) =>
      new Promise((resolve) => {
        release = () => resolve({ results: [{ id: wire.id, status: "applied" }], cursor: 10, sync: emptySync(10) });
      });
    store.set({ pending: [op("o1", "B")] });
    await run(10);
    service.live[0]!.frame!(frame() as never);
    expect(store.get().cursor).toBe(10);
    release();
    await run(10);
    expect(service.log.filter((l) => l.startsWith("pull"))).toHaveLength(1);
  });

  it("a frame whose save fails is still applied", async () => {
    const { service, store, run } = await live({ cursor: 10, items: [item("A", { version: 10 })] });
    service.save = () => {
      throw "Secure storage is busy.";
    };
    service.live[0]!.frame!(frame() as never);
    await run(10);
    expect(store.get().cursor).toBe(11);
  });
});
