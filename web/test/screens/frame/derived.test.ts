// The views worked out over the whole record (mentions, replies waiting, unread replies) follow the record's
// changes: the same answers as a fresh look at the whole record, without reading again what did not change.
import { describe, expect, it, vi } from "vitest";
import type { ItemEvent } from "@orvanet/shared";
import type { State } from "../../../src/core/state";
import { event, iso, item, memberState, T0 } from "../../support/fixtures";

type Modules = [typeof import("../../../src/screens/frame/work"), typeof import("../../../src/core/state")];

async function fresh(): Promise<Modules> {
  vi.resetModules();
  return Promise.all([import("../../../src/screens/frame/work"), import("../../../src/core/state")]);
}

const reply = (id: string, itemId: string, actorId: string, minute: number, mentions: string[] = []) =>
  event(id, itemId, {
    actorId,
    kind: "reply",
    body: `reply ${id}`,
    data: mentions.length > 0 ? { mentionedPersonIds: mentions } : {},
    createdAt: iso(T0 + minute * 60_000),
  });

function answers([work, state]: Modules, view: State) {
  const items = view.items.filter((i) => i.senderId === "me");
  return {
    mentions: work.mentionsOf(view).map((m) => `${m.eventId}:${m.unread}`),
    waiting: [...state.repliesAwaitingYou(view, items)].sort(),
    unread: [...state.itemsWithUnreadReplies(view, ["i1", "i2", "i3"])].sort(),
  };
}

describe("derived views over a changing record", () => {
  it("answer as a fresh look at the whole record would, change after change", async () => {
    const followed = await fresh();
    const base = memberState({
      items: [item("i1", { senderId: "me" }), item("i2", { senderId: "me" }), item("i3", { senderId: "sam" })],
      events: [reply("e1", "i1", "sam", 1, ["me"]), reply("e2", "i2", "sam", 2)],
      conversationSeen: {},
    });
    const changes: [string, (s: State) => Partial<State>][] = [
      ["a reply naming me", (s) => ({ events: [...s.events, reply("e3", "i2", "sam", 3, ["me"])] })],
      ["my own reply", (s) => ({ events: [...s.events, reply("e4", "i1", "me", 4)] })],
      [
        "an item taken (changed in place)",
        (s) => ({ items: s.items.map((i) => (i.id === "i3" ? { ...i, ownerId: "me" } : i)) }),
      ],
      [
        "a sent item changed, then a reply on it",
        (s) => ({
          items: s.items.map((i) => (i.id === "i2" ? { ...i, areaId: "a2" } : i)),
          events: [...s.events, reply("e3b", "i2", "ana", 3)],
        }),
      ],
      ["a mention read", () => ({ mentionReadIds: { "c1:me": ["e3"] } })],
      ["an undo taking events back", (s) => ({ events: s.events.filter((e) => e.id !== "e4") })],
      ["an item gone", (s) => ({ items: s.items.filter((i) => i.id !== "i1") })],
      [
        "a pull of several",
        (s) => ({ events: [...s.events, reply("e5", "i3", "sam", 5, ["me"]), reply("e6", "i2", "ana", 6)] }),
      ],
      [
        "a reply by someone else naming another",
        (s) => ({ events: [...s.events, reply("e7", "i2", "sam", 7, ["ana"])] }),
      ],
    ];
    let view = base;
    expect(answers(followed, view)).toEqual(answers(await fresh(), view));
    for (const [name, change] of changes) {
      view = { ...view, ...change(view) };
      const mine = answers(followed, view);
      expect(mine, name).toEqual(answers(await fresh(), view));
    }
  });

  it.each([1, 5, 20, 40])("the newest %i mentions: newest first, equal times in the record's order", async (limit) => {
    const [work] = await fresh();
    const events = Array.from({ length: 30 }, (_, i) =>
      reply(`m${i}`, i % 3 ? "i1" : "i2", "sam", (i * 7) % 5, ["me"]),
    );
    const view = memberState({ items: [item("i1"), item("i2")], events });
    const sorted = [...events].sort((a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0));
    expect(work.mentionsOf(view, limit).map((m) => m.eventId)).toEqual(sorted.slice(0, limit).map((e) => e.id));
  });

  it("a new reply is read alone: the events before it are not looked at again", async () => {
    const [work, state] = await fresh();
    let reads = 0;
    const counted = (e: ItemEvent) =>
      new Proxy(e, {
        get(target, key, receiver) {
          reads++;
          return Reflect.get(target, key, receiver) as unknown;
        },
      });
    const events = Array.from({ length: 300 }, (_, i) => counted(reply(`e${i}`, "i1", i % 2 ? "sam" : "me", i)));
    const view = memberState({ items: [item("i1", { senderId: "me" })], events });
    work.mentionsOf(view);
    state.repliesAwaitingYou(view, view.items);
    reads = 0;
    const next = { ...view, events: [...events, reply("new", "i1", "sam", 400, ["me"])] };
    expect(work.mentionsOf(next).map((m) => m.eventId)).toEqual(["new"]);
    expect(state.repliesAwaitingYou(next, next.items).get("i1")).toBe(2);
    expect(reads).toBe(0);
  });
});
