import { describe, expect, it } from "vitest";
import type { Item, ItemEvent } from "@orvanet/shared";
import type { SyncResponse } from "../../../src/core/api/types";
import { framePatch, mergeSnapshot, type Acknowledgement, type MergeContext } from "../../../src/core/sync";
import { followIndex, Store, type IdIndex, type PendingOp, type State } from "../../../src/core/state";
import { area, event, item, memberState, person } from "../../support/fixtures";
import { emptySync, op } from "../../support/sync-harness";

function random(seed: number) {
  let s = seed;
  const rnd = () => (s = (s * 1_103_515_245 + 12_345) % 2 ** 31) / 2 ** 31;
  const int = (n: number) => Math.floor(rnd() * n);
  const pick = <T>(list: readonly T[]): T => list[int(list.length)]!;
  const some = <T>(list: readonly T[], p: number): T[] => list.filter(() => rnd() < p);
  return { rnd, int, pick, some };
}
type Random = ReturnType<typeof random>;

const ctx: MergeContext = {
  companyId: "c1",
  personId: "me",
  confirmedCreates: new Map([["B", 7]]),
  eventId: () => "e_projection",
};
const pool = "ABCDEFGHIJKL".split("");

function randomItem(r: Random, id: string): Item {
  return item(id, {
    version: 1 + r.int(8),
    body: r.pick(["one", "two", "three"]),
    senderId: r.pick(["me", "sam"]),
    ownerId: r.pick(["me", "sam", null]),
    eligibleOwnerIds: r.pick([[], ["me"], ["me", "sam"]]),
    visibility: r.rnd() < 0.3 ? "private" : "public",
    // Some the person may not read: a subject of someone else's, no subject, another company.
    areaId: r.pick(["billing", "billing", "shipping", null]),
    companyId: r.rnd() < 0.1 ? "c2" : "c1",
  });
}

// Created events with and without the service's request hash or a routing guess, and replies that confirm pending
// operations.
function randomEvent(r: Random, id: string, itemId: string, opIds: readonly string[]): ItemEvent {
  const kind = r.pick(["created", "created", "reply", "reply", "closed"] as const);
  const data =
    kind === "created"
      ? r.pick([{}, { requestHash: "h" }, { routingGuessId: `g${id}` }])
      : kind === "reply" && opIds.length > 0 && r.rnd() < 0.5
        ? { operationId: r.pick(opIds) }
        : {};
  return event(id, itemId, { kind, actorId: r.pick(["me", "sam"]), data });
}

/** A local event, and the routing guess it names, as a request sent on this device has. */
function withGuess(created: ItemEvent): ItemEvent[] {
  const guess = created.data.routingGuessId;
  if (typeof guess !== "string") return [created];
  return [created, event(guess, created.itemId, { kind: "routed", actorId: null, data: { areaId: "billing" } })];
}

function randomOps(r: Random, state: State, count: number, next: () => string): PendingOp[] {
  return Array.from({ length: count }, () => {
    const held = state.items.map((i) => i.id);
    const itemId = r.pick(held.length > 0 && r.rnd() < 0.8 ? held : pool);
    // The local event is mostly one of the operation's item, as the store makes them.
    const own = state.events.filter((e) => e.itemId === itemId || r.rnd() < 0.1).map((e) => e.id);
    return op(next(), itemId, {
      kind: r.pick(["done", "reply", "reply", "claim", "set_pin", "create", "set_order"] as const),
      personId: r.rnd() < 0.8 ? "me" : "sam",
      payload: { itemIds: r.some(pool, 0.3) },
      ...(own.length > 0 && r.rnd() < 0.7 ? { localEventId: r.pick(own) } : {}),
      ...(r.rnd() < 0.2 ? { acknowledged: true, acknowledgedCursor: 3 + r.int(7) } : {}),
    });
  });
}

function randomAnswer(r: Random, state: State, next: () => string): SyncResponse {
  const snapshot = r.rnd() < 0.25;
  const held = state.items.map((i) => i.id);
  const eventIds = state.events.map((e) => e.id);
  const opIds = state.pending.map((o) => o.id);
  const events = Array.from({ length: r.int(6) }, () =>
    randomEvent(r, eventIds.length > 0 && r.rnd() < 0.3 ? r.pick(eventIds) : next(), r.pick(pool), opIds),
  );
  // The service's copies of the person's replies, confirming their operations.
  for (const confirmed of r.some(
    state.pending.filter((o) => o.kind === "reply"),
    0.3,
  )) {
    events.push(event(next(), confirmed.itemId, { kind: "reply", actorId: "me", data: { operationId: confirmed.id } }));
  }
  const named = [...eventIds, ...events.map((e) => e.id), "gone"];
  // Cursors stay among the items' versions, so that a snapshot finds local copies newer than itself.
  return emptySync(3 + r.int(7), {
    snapshot,
    items: Array.from({ length: r.int(6) }, () =>
      randomItem(r, r.pick(r.rnd() < 0.7 && held.length > 0 ? held : pool)),
    ),
    events,
    ...(r.rnd() < 0.25 ? { readableItemIds: r.some(pool, 0.8) } : {}),
    ...(r.rnd() < 0.7
      ? { replyReceipts: r.some(named, 0.3).map((id) => ({ replyEventId: id, deliveredAt: null, readAt: null })) }
      : {}),
    // A list may name an id twice.
    ...(r.rnd() < 0.3 ? { receivedReplyIds: ((ids) => [...ids, ...ids.slice(0, 1)])(r.some(named, 0.3)) } : {}),
    ...(r.rnd() < 0.3
      ? { reactions: r.some(named, 0.3).map((id) => ({ replyEventId: id, personId: "sam", emoji: "👍" })) }
      : {}),
    ...(r.rnd() < 0.3 ? { agentRuns: r.some(pool, 0.3).map((itemId) => ({ itemId })) } : {}),
  });
}

// Local work between pulls: the store's index has to follow appends, replacements, removals and reorders.
function localChange(r: Random, state: State, next: () => string): (store: Store) => void {
  const held = state.items;
  switch (r.int(7)) {
    case 0: {
      if (held.length === 0) return () => {};
      const target = r.pick(held);
      // Now and then the change takes the item out of the person's sight, with no access change to prune it.
      const hidden = r.rnd() < 0.3 ? { visibility: "private" as const, areaId: "shipping", senderId: "sam" } : {};
      const changed = { ...target, version: target.version + 1, ...hidden };
      const events = withGuess(randomEvent(r, next(), target.id, []));
      return (store) => store.applyItem(changed, events);
    }
    case 1: {
      const events = state.events.filter(() => r.rnd() < 0.8);
      return (store) => store.set({ events });
    }
    case 2: {
      const items = [...held].sort(() => r.rnd() - 0.5);
      const events = [...state.events].reverse();
      return (store) => store.set({ items, events });
    }
    case 3: {
      const free = pool.filter((id) => !held.some((i) => i.id === id));
      if (free.length === 0) return () => {};
      const id = r.pick(free);
      const added = randomItem(r, id);
      const events = withGuess(randomEvent(r, next(), id, []));
      return (store) => store.addItem(added, events);
    }
    case 4: {
      // An item leaves with its events in a change that carries access, as a lost grant does.
      if (held.length === 0) return () => {};
      const gone = r.pick(held).id;
      const items = held.filter((i) => i.id !== gone);
      const events = state.events.filter((e) => e.itemId !== gone);
      return (store) => store.set({ items, events, meId: "me" });
    }
    case 5:
      return (store) => store.set({ privacyCleanupPending: false });
    default: {
      const pending = [...state.pending, ...randomOps(r, state, 1 + r.int(2), next)];
      return (store) => store.set({ pending });
    }
  }
}

// What an index knows of its lists, whatever lists it followed to get there.
const known = (index: IdIndex | null) =>
  index && {
    itemAt: index.itemAt,
    eventAt: index.eventAt,
    createdOf: new Map([...index.createdOf].map(([itemId, ids]) => [itemId, [...ids].sort()])),
    multiCreated: index.multiCreated,
    eventCount: index.eventCount,
    orphanEvents: index.orphanEvents,
  };

describe("a pull or live frame merged through the store's id index", () => {
  it.each([
    [1, "member"],
    [2, "member"],
    [3, "member"],
    [4, "member"],
    [5, "member"],
    [6, "collaborator"],
    [7, "collaborator"],
    [8, "collaborator"],
  ] as const)("answers what the merge over the whole record answers (seed %i, %s)", (seed, kind) => {
    const r = random(seed);
    let n = 0;
    const next = () => `x${n++}`;
    const items = r.some(pool, 0.6).map((id) => randomItem(r, id));
    const events = items.flatMap((i) =>
      Array.from({ length: r.int(4) }, () => withGuess(randomEvent(r, next(), i.id, []))).flat(),
    );
    const me =
      kind === "member"
        ? person("me")
        : person("me", { membershipKind: "collaborator", subjectAccessIds: ["billing"], accessVersion: 1 });
    const initial = memberState({
      items,
      events,
      cursor: 5,
      people: [me, person("sam")],
      areas: [
        area("billing", { ownerId: "me", ownerIds: ["me"] }),
        area("shipping", { ownerId: "sam", ownerIds: ["sam"] }),
      ],
    });
    // The same history through a store that keeps no index: every change and merge passes over everything.
    const store = new Store(initial);
    const whole = new Store(initial, { unindexed: true });
    const both = (change: (s: Store) => void) => {
      change(store);
      change(whole);
      expect(store.get()).toEqual(whole.get());
      expect(store.visible()).toEqual(whole.visible());
    };
    const pending = randomOps(r, store.get(), r.int(4), next);
    both((s) => s.set({ pending }));
    let indexed = 0;
    let snapshots = 0;
    let frames = 0;
    for (let step = 0; step < 150; step++) {
      if (r.rnd() < 0.5) both(localChange(r, store.get(), next));
      if (r.rnd() < 0.3) {
        const pending = [...store.get().pending, ...randomOps(r, store.get(), 1, next)];
        both((s) => s.set({ pending }));
      }
      const state = store.get();
      const index = store.idIndex();
      expect(known(index), `step ${step}`).toEqual(known(followIndex(null, state.items, state.events)));
      if (index?.departedFrom)
        expect(index.departed).toBe(index.departedFrom.filter((i) => !index.itemAt.has(i.id)).length);
      if (r.rnd() < 0.3) {
        // A live frame instead of a pull.
        const { items, events } = randomAnswer(r, state, next);
        const frame = { prevCursor: state.cursor, cursor: state.cursor + r.int(2), items, events };
        const patch = framePatch(state, frame, ctx, index);
        expect(patch, `step ${step}`).toEqual(framePatch(whole.get(), frame, ctx, whole.idIndex()));
        if (patch) {
          frames++;
          both((s) => s.set(patch));
        }
        continue;
      }
      const answer = randomAnswer(r, state, next);
      const ackOp = state.pending.find((o) => o.acknowledged);
      const ack: Acknowledgement | null =
        ackOp && r.rnd() < 0.7
          ? { id: ackOp.id, localEventId: ackOp.localEventId, acknowledgedCursor: ackOp.acknowledgedCursor ?? 0 }
          : null;
      const outcome = mergeSnapshot(state, answer, ack, ctx, index);
      expect(outcome, `step ${step}`).toEqual(mergeSnapshot(whole.get(), answer, ack, ctx, whole.idIndex()));
      if (!outcome) continue;
      if (index && answer.snapshot) snapshots++;
      else if (index) indexed++;
      both((s) => s.set(outcome.patch));
    }
    // The comparison means something only if the indexed path ran.
    expect(indexed).toBeGreaterThan(40);
    expect(snapshots).toBeGreaterThan(10);
    expect(frames).toBeGreaterThan(5);
  });
});

describe("the id index", () => {
  it("built at once for a first load is the one followed entry by entry, orphan and repeated created events included", () => {
    const r = random(11);
    const items = pool.map((id) => randomItem(r, id));
    const events = Array.from({ length: 40 }, (_, n) =>
      randomEvent(r, `e${n}`, n % 9 === 8 ? "gone" : r.pick(pool), []),
    );
    let stepwise = followIndex(null, [], []);
    for (let n = 1; n <= items.length; n++) stepwise = followIndex(stepwise, items.slice(0, n), []);
    for (let n = 1; n <= events.length; n++) stepwise = followIndex(stepwise, items, events.slice(0, n));
    const empty = followIndex(null, [], []);
    const first = followIndex(empty, items, events);
    expect(known(first)).toEqual(known(stepwise));
    expect([first!.departed, first!.departedFrom]).toEqual([0, empty!.items]);
    expect(followIndex(followIndex(null, [], []), [...items, items[0]!], events)).toBeNull();
  });

  it.each([
    ["an item", [item("A"), item("B"), item("A")], []],
    ["an item", [item("A"), item("X"), item("X"), item("B")], []],
    ["an event", [item("A")], [event("e1", "A"), event("e2", "A"), event("e1", "A")]],
  ])("is absent while %s id appears twice, and comes back when it is single again", (_what, items, events) => {
    const store = new Store(memberState({ items: [item("A"), item("B")], events: [event("e1", "A")] }));
    expect(store.idIndex()).not.toBeNull();
    store.set({ items, events });
    expect(store.idIndex()).toBeNull();
    store.set({ items: [item("A"), item("B")], events: [event("e1", "A")] });
    expect(known(store.idIndex())).toEqual(known(followIndex(null, store.get().items, store.get().events)));
  });
});
