// The work selectors keep their answers per record list: the kept answer must be the one a pass over the record
// gives, and a replaced list, person or seen mark must be read afresh.
import type { Item, ItemEvent } from "@orvanet/shared";
import { describe, expect, it } from "vitest";
import {
  authoredPosts,
  followIndex,
  itemsWithUnreadReplies,
  repliesAwaitingYou,
  type State,
} from "../../../src/core/state";
import { event, iso, item, memberState, T0 } from "../../support/fixtures";

// What the selectors answer, worked out by one plain pass per question.
function unreadByPass(state: State, ids: string[]): string[] {
  const wanted = new Set(ids);
  const out = new Set<string>();
  for (const e of state.events) {
    if (e.kind !== "reply" || e.actorId === state.meId || !wanted.has(e.itemId)) continue;
    const it = state.items.find((i) => i.id === e.itemId);
    if (!it) continue;
    const seen = state.conversationSeen?.[`${it.companyId}:${state.meId}:${it.id}`];
    if (seen === undefined || e.createdAt > seen) out.add(e.itemId);
  }
  return [...out].sort();
}

function awaitingByPass(state: State, sent: readonly Item[]): [string, number][] {
  const ids = new Set(sent.map((i) => i.id));
  const waiting = new Map<string, number>();
  for (const e of state.events) {
    if (!ids.has(e.itemId)) continue;
    if (e.actorId === state.meId) waiting.delete(e.itemId);
    else if (e.kind === "reply") waiting.set(e.itemId, (waiting.get(e.itemId) ?? 0) + 1);
  }
  return [...waiting].sort();
}
const entries = (map: ReadonlyMap<string, number>) => [...map].sort();

// Twelve items, some sent by me; replies by me, sam, ana and the system, in an order that makes items wait,
// stop waiting and wait again; seen marks before, between and after the replies; events of an item not held.
const ACTORS = ["sam", "me", "ana", null, "sam", "ana", "me"];
const items = Array.from({ length: 12 }, (_, i) =>
  item(`i${i}`, i % 3 === 0 ? { senderId: "me", ownerId: "sam", createdAt: iso(T0 + i * 1000) } : {}),
);
const events: ItemEvent[] = Array.from({ length: 90 }, (_, n) =>
  event(`e${n}`, n % 13 === 12 ? "i_gone" : `i${(n * 7) % 12}`, {
    actorId: ACTORS[n % ACTORS.length]!,
    kind: n % 4 === 3 ? "routed" : "reply",
    createdAt: iso(T0 + ((n * 37) % 90) * 60_000),
  }),
);
const seen = Object.fromEntries(
  items.filter((_, i) => i % 2 === 0).map((it, i) => [`c1:me:${it.id}`, iso(T0 + i * 15 * 60_000)]),
);
const record = memberState({ items, events, conversationSeen: seen });
const allIds = items.map((i) => i.id).concat("i_gone");

describe("the work selectors over a record", () => {
  it.each([
    ["the whole record", record],
    ["another person", { ...record, meId: "sam" }],
    ["nothing seen", { ...record, conversationSeen: {} }],
    ["no replies", { ...record, events: events.filter((e) => e.kind !== "reply") }],
  ])("answer as a plain pass does: %s", (_, state) => {
    const index = followIndex(null, state.items, state.events);
    for (const ids of [allIds, allIds.slice(0, 5), []]) {
      expect([...itemsWithUnreadReplies(state, ids)].sort()).toEqual(unreadByPass(state, ids));
      // Asked again, from the kept answer.
      expect([...itemsWithUnreadReplies(state, ids)].sort()).toEqual(unreadByPass(state, ids));
      // Through the id index, reading only these items' events.
      expect([...itemsWithUnreadReplies(state, ids, index)].sort()).toEqual(unreadByPass(state, ids));
    }
    const sent = authoredPosts(state, iso(T0)).active;
    expect(entries(repliesAwaitingYou(state, sent))).toEqual(awaitingByPass(state, sent));
    expect(entries(repliesAwaitingYou(state, items))).toEqual(awaitingByPass(state, items));
  });

  it("read the record afresh when a list, the person or a seen mark changes", () => {
    const before = memberState({
      items: [item("a"), item("b", { senderId: "me", ownerId: "sam" })],
      events: [event("e1", "a", { actorId: "sam" })],
    });
    expect([...itemsWithUnreadReplies(before, ["a", "b"])]).toEqual(["a"]);
    expect([...repliesAwaitingYou(before, before.items)]).toEqual([["a", 1]]);
    expect(authoredPosts(before, iso(T0)).active.map((i) => i.id)).toEqual(["b"]);

    const replied = {
      ...before,
      events: [...before.events, event("e2", "b", { actorId: "ana", createdAt: iso(T0 + 1000) })],
    };
    expect([...itemsWithUnreadReplies(replied, ["a", "b"])].sort()).toEqual(["a", "b"]);
    expect([...repliesAwaitingYou(replied, replied.items)]).toEqual([
      ["a", 1],
      ["b", 1],
    ]);

    const read = { ...replied, conversationSeen: { "c1:me:a": iso(T0 + 500), "c1:me:b": iso(T0 + 500) } };
    expect([...itemsWithUnreadReplies(read, ["a", "b"])]).toEqual(["b"]);

    const asSam = { ...read, meId: "sam" };
    expect([...itemsWithUnreadReplies(asSam, ["a", "b"])]).toEqual(["b"]);
    expect([...repliesAwaitingYou(asSam, asSam.items)]).toEqual([["b", 1]]);
    expect(authoredPosts(asSam, iso(T0)).active.map((i) => i.id)).toEqual(["a"]);

    const closed = {
      ...read,
      items: [read.items[0]!, { ...read.items[1]!, state: "done" as const, closedAt: iso(T0) }],
    };
    expect(authoredPosts(closed, iso(T0))).toEqual({ active: [], closed: [closed.items[1]] });
    // An item the record no longer holds has no unread replies, whatever its events say.
    expect([...itemsWithUnreadReplies({ ...read, items: [read.items[0]!] }, ["a", "b"])]).toEqual([]);
    // An index of an earlier record is not taken for this one's.
    expect([...itemsWithUnreadReplies(read, ["a", "b"], followIndex(null, before.items, before.events))]).toEqual([
      "b",
    ]);
  });

  it("hand out lists of their own: changing one leaves the next answer as it was", () => {
    const state = memberState({ items: [item("s1", { senderId: "me", ownerId: "sam" })] });
    authoredPosts(state, iso(T0)).active.length = 0;
    expect(authoredPosts(state, iso(T0)).active.map((i) => i.id)).toEqual(["s1"]);
  });
});
