import { describe, expect, it } from "vitest";
import { markDone, reopen, withdraw, type Item, type ItemEvent, type Result } from "@orvanet/shared";
import { Store, UNDO_WINDOW_MS, operationKind } from "../../../src/core/state";
import { T0, area, context, event, iso, item, memberState, person } from "../../support/fixtures";

function ok(result: Result): { item: Item; events: ItemEvent[] } {
  if (!result.ok) throw new Error(result.reason);
  return result;
}

function setup(options: { connected?: boolean; items?: Item[] } = {}) {
  let now = T0;
  const store = new Store(memberState(options.items ? { items: options.items } : {}), { now: () => now });
  store.connected = options.connected ?? true;
  return { store, clock: (ms: number) => (now = ms) };
}

describe("applyItem", () => {
  it("replaces the item, appends its events and one delayed operation per mapped event", () => {
    const { store } = setup();
    const before = store.get().items[0]!;
    const done = ok(markDone(before, "Paid", context("me", T0)));
    store.applyItem(done.item, done.events, "Done.");
    const state = store.get();
    expect(state.items).toEqual([done.item]);
    expect(state.events).toEqual(done.events);
    expect(state.pending).toHaveLength(1);
    const op = state.pending[0]!;
    expect(op).toMatchObject({
      itemId: "i1",
      kind: "done",
      at: done.events[0]!.createdAt,
      localEventId: done.events[0]!.id,
      companyId: "c1",
      personId: "me",
      readyAt: T0 + UNDO_WINDOW_MS,
      payload: { body: "Paid", outcome: "Paid", reason: "Paid", toOwnerId: null, areaId: "billing", type: "request" },
    });
    expect(op.id).toMatch(/^op_[0-9A-HJKMNP-TV-Z]{26}$/);
    expect(state.undo).toEqual({
      label: "Done.",
      itemId: "i1",
      restore: before,
      expiresAt: T0 + UNDO_WINDOW_MS,
      eventIds: [done.events[0]!.id],
    });
  });

  it("sends at once without an undo label and leaves the undo record alone for another item", () => {
    const { store } = setup({ items: [item("i1"), item("i2")] });
    const first = ok(markDone(store.get().items[0]!, null, context("me", T0)));
    store.applyItem(first.item, first.events, "Done.");
    const second = ok(markDone(store.get().items[1]!, null, context("me", T0)));
    store.applyItem(second.item, second.events, null);
    expect(store.get().pending.map((op) => op.readyAt)).toEqual([T0 + UNDO_WINDOW_MS, T0]);
    expect(store.get().undo?.itemId).toBe("i1");
  });

  it("makes no operations while not connected", () => {
    const { store } = setup({ connected: false });
    const done = ok(markDone(store.get().items[0]!, null, context("me", T0)));
    store.applyItem(done.item, done.events, "Done.");
    expect(store.get().pending).toEqual([]);
    expect(store.get().items[0]!.state).toBe("done");
  });

  it("adds events and operations but no item and no undo record for an item it does not hold", () => {
    const { store } = setup();
    const stranger = item("i9");
    const done = ok(markDone(stranger, null, context("me", T0)));
    store.applyItem(done.item, done.events, "Done.");
    expect(store.get().items.map((i) => i.id)).toEqual(["i1"]);
    expect(store.get().events).toHaveLength(1);
    expect(store.get().pending).toHaveLength(1);
    expect(store.get().undo).toBeNull();
  });

  it("keeps an undo record whose restore equals the item when done is repeated", () => {
    const { store } = setup({ items: [item("i1", { state: "done", closedAt: iso(T0) })] });
    const again = ok(markDone(store.get().items[0]!, null, context("me", T0)));
    expect(again.events).toEqual([]);
    store.applyItem(again.item, again.events, "Done.");
    expect(store.get().pending).toEqual([]);
    expect(store.get().undo?.restore).toEqual(store.get().items[0]);
  });

  it("names the current person as the actor of a system event taken on this device", () => {
    const { store } = setup();
    const i1 = store.get().items[0]!;
    const next = { ...i1, version: 2, ownerId: "sam" };
    store.applyItem(next, [
      event("e1", "i1", { kind: "reassigned", actorId: null, body: null, data: { from: "me", to: "sam" } }),
    ]);
    expect(store.get().pending[0]).toMatchObject({ kind: "reassign", personId: "me", payload: { toOwnerId: "sam" } });
  });

  it("carries the actor's reply draft in a reply operation", () => {
    const { store } = setup();
    const draft = { itemId: "i1", companyId: "c1", personId: "me", body: "On it", files: [] };
    store.setReplyDraft("c1:me:i1", draft);
    const i1 = store.get().items[0]!;
    store.applyItem({ ...i1, version: 2 }, [
      event("e1", "i1", { body: "On it", data: { attachmentIds: ["att_1"], mentionedPersonIds: [] } }),
    ]);
    expect(store.get().pending[0]!.payload).toMatchObject({
      draft: { body: "On it", quote: null, mentions: [] },
      attachmentIds: ["att_1"],
      mentionedPersonIds: [],
      body: "On it",
    });
  });

  it.each([
    ["owner_transferred", {}, "transfer_owner"],
    ["closed", {}, "done"],
    ["closed", { withdrawn: true }, "withdraw"],
    ["reply", {}, "reply"],
    ["reassigned", {}, "reassign"],
    ["snoozed", { until: "x" }, "snooze"],
    ["woken", {}, "wake"],
    ["reopened", {}, "reopen"],
    ["retyped", {}, "retype"],
    ["due_changed", {}, "change_due"],
    ["created", {}, null],
    ["routed", {}, null],
    ["delivered", {}, null],
    ["claimed", {}, null],
    ["nudged", {}, null],
    ["escalated", {}, null],
  ] as const)("maps a %s event %o to %s", (kind, data, expected) => {
    expect(operationKind(event("e", "i", { kind, data }))).toBe(expected);
  });
});

describe("undo", () => {
  function doneWithUndo() {
    const env = setup();
    const before = env.store.get().items[0]!;
    const done = ok(markDone(before, null, context("me", T0)));
    env.store.applyItem(done.item, done.events, "Done.");
    return { ...env, before };
  }

  it.each([
    ["just opened", 0, true],
    ["one millisecond before it closes", UNDO_WINDOW_MS - 1, true],
    ["at the moment it closes", UNDO_WINDOW_MS, false],
    ["after it closed", UNDO_WINDOW_MS + 1000, false],
  ])("%s", (_name, elapsed, undone) => {
    const { store, clock, before } = doneWithUndo();
    const after = store.get();
    clock(T0 + elapsed);
    store.undo();
    if (undone) {
      expect(store.get().items).toEqual([before]);
      expect(store.get().events).toEqual([]);
      expect(store.get().pending).toEqual([]);
      expect(store.get().undo).toBeNull();
    } else {
      expect(store.get()).toBe(after);
    }
  });

  it("undoes only the second of two undoable actions; the first one's operation stays due", () => {
    const { store } = setup({ items: [item("i1"), item("i2")] });
    const first = ok(markDone(store.get().items[0]!, null, context("me", T0)));
    store.applyItem(first.item, first.events, "Done.");
    const second = ok(markDone(store.get().items[1]!, null, context("me", T0)));
    store.applyItem(second.item, second.events, "Done.");
    store.undo();
    expect(store.get().items.map((i) => i.state)).toEqual(["done", "open"]);
    expect(store.get().pending.map((op) => [op.itemId, op.readyAt])).toEqual([["i1", T0 + UNDO_WINDOW_MS]]);
    store.undo();
    expect(store.get().items[0]!.state).toBe("done");
  });

  it("ends when a later action changes the same item, so Done, Reopen, Undo keeps the reopen", () => {
    const { store } = setup({ items: [item("i1", { senderId: "me" })] });
    const done = ok(markDone(store.get().items[0]!, null, context("me", T0)));
    store.applyItem(done.item, done.events, "Done.");
    const reopened = ok(reopen(store.get().items[0]!, "Not fixed", context("me", T0 + 1000)));
    store.applyItem(reopened.item, reopened.events, null);
    expect(store.get().undo).toBeNull();
    const settled = store.get();
    store.undo();
    expect(store.get()).toBe(settled);
    expect(store.get().pending.map((op) => op.kind)).toEqual(["done", "reopen"]);
  });

  it("puts learnt examples back after undoing a withdrawal", () => {
    const example = {
      sourceId: "i1",
      companyId: "local:c1",
      body: "Body of i1",
      areaId: "billing",
      updatedAt: iso(T0 - 1000),
    };
    const other = { ...example, sourceId: "i7" };
    let now = T0;
    const store = new Store(
      memberState({ items: [item("i1", { senderId: "me" })], routingLearning: [example, other] }),
      { now: () => now },
    );
    const withdrawn = ok(withdraw(store.get().items[0]!, context("me", T0)));
    store.applyItem(withdrawn.item, withdrawn.events, "Withdrawn.");
    expect(store.get().routingLearning).toEqual([other]);
    now = T0 + 100;
    store.undo();
    expect(store.get().routingLearning).toEqual([other, example]);
  });

  it("forgets what an explicit subject choice taught when it is undone", () => {
    const people = [person("me"), person("sam")];
    const areas = [area("billing", { ownerIds: ["me"] }), area("shipping", { ownerIds: ["me"] })];
    const store = new Store(memberState({ people, areas }), { now: () => T0 });
    const moved = { ...store.get().items[0]!, areaId: "shipping", version: 2, updatedAt: iso(T0) };
    const choice = event("e1", "i1", {
      kind: "reassigned",
      body: null,
      data: { explicitSubjectChoice: true, to: "me" },
    });
    store.applyItem(moved, [choice], "Moved.");
    expect(store.get().routingLearning).toEqual([
      { sourceId: "i1", companyId: "local:c1", body: "Body of i1", areaId: "shipping", updatedAt: iso(T0) },
    ]);
    store.undo();
    expect(store.get().routingLearning).toEqual([]);
    expect(store.get().items[0]!.areaId).toBe("billing");
  });
});
