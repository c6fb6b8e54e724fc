import { describe, expect, it } from "vitest";
import { talkReach } from "../../../src/screens/frame/talk-access";
import { archivedItems, mentionsOf, postsMatching, searchWork, sidebarCounts } from "../../../src/screens/frame/work";
import { area, event, iso, item, memberState, person, T0 } from "../../support/fixtures";

const NOW = iso(T0 + 3_600_000);

describe("the sidebar counts", () => {
  it("counts the queue without hidden items, the sent list, and the replies waiting for this person", () => {
    const state = memberState({
      items: [
        item("q1"),
        item("q2"),
        item("q_hidden"),
        item("s1", { senderId: "me", ownerId: "sam" }),
        item("s2", { senderId: "me", ownerId: "sam" }),
      ],
      // sam replied on q1 (unread) and on s1 after me (waiting); on s2 I spoke last.
      events: [
        event("e1", "q1", { actorId: "sam" }),
        event("e2", "s1", { actorId: "sam" }),
        event("e3", "s2", { actorId: "sam" }),
        event("e4", "s2", { actorId: "me", createdAt: iso(T0 + 1000) }),
      ],
      hiddenItemIds: { "c1:me": ["q_hidden"] },
    });
    const counts = sidebarCounts(state, NOW);
    expect(counts.sentCount).toBe(2);
    expect(counts.queueCount).toBe(2 + 1);
    expect(counts.queueNew).toBe(1 + 1);
    expect(counts.sentNew).toBeGreaterThanOrEqual(1);
  });

  it("counts nothing before the person is known", () => {
    expect(sidebarCounts(memberState({ meId: "nobody" }), NOW)).toEqual({
      queueCount: 0,
      queueNew: 0,
      sentCount: 0,
      sentNew: 0,
    });
  });
});

describe("the search over the visible work", () => {
  const state = memberState({
    people: [
      person("me"),
      person("sam", { name: "Sam Åberg" }),
      person("gone", { name: "Sam Gone", deactivatedAt: iso(T0) }),
    ],
    areas: [
      area("billing", { name: "Billing", aliases: ["invoices"] }),
      area("old", { name: "Old billing", archivedAt: iso(T0) }),
    ],
    items: [
      item("i1", { body: "Invoice for March" }),
      item("i2", { body: "Laptop", ownerId: "sam", senderId: "me" }),
      item("i3", { body: "Second invoice", createdAt: iso(T0 + 5000) }),
    ],
  });

  it.each([
    ["sam", ["person:sam"]],
    ["aberg", ["person:sam"]],
    ["invoice", ["subject:billing", "post:i3", "post:i1"]],
    ["BILL", ["subject:billing"]],
    ["   ", []],
    ["nothing like it", []],
  ])("%j finds %j", (query, found) => {
    expect(searchWork(state, query).map((hit) => `${hit.kind}:${hit.id}`)).toEqual(found);
  });

  it("lists only what the given state holds: an item outside the access-scoped view is never found", () => {
    const scoped = { ...state, items: state.items.filter((i) => i.id !== "i1") };
    expect(searchWork(scoped, "invoice").map((hit) => hit.id)).not.toContain("i1");
  });

  it("narrows the posts to the chosen person as sender or owner", () => {
    const mixed = {
      items: [
        item("a", { senderId: "sam", ownerId: "me" }),
        item("b", { senderId: "me", ownerId: "sam" }),
        item("c", { senderId: "me", ownerId: "me" }),
      ],
    };
    expect(
      postsMatching(mixed, "", "sam")
        .map((i) => i.id)
        .sort(),
    ).toEqual(["a", "b"]);
    expect(postsMatching(mixed, "", "gone")).toEqual([]);
    expect(postsMatching(state, "laptop", null).map((i) => i.id)).toEqual(["i2"]);
  });

  it("the archive holds this account's hidden items that are still visible", () => {
    const hidden = { ...state, hiddenItemIds: { "c1:me": ["i2", "gone"], "c1:sam": ["i1"] } };
    expect(archivedItems(hidden).map((i) => i.id)).toEqual(["i2"]);
  });
});

describe("mentions of this person", () => {
  const named = (id: string, itemId: string, extra = {}) =>
    event(id, itemId, {
      actorId: "sam",
      body: `Hi @ME about ${id}\nmore`,
      data: { mentionedPersonIds: ["me"] },
      ...extra,
    });
  const state = memberState({
    items: [item("i1"), item("i2")],
    events: [
      named("m1", "i1"),
      named("m2", "i2", { createdAt: iso(T0 + 2000) }),
      named("own", "i1", { actorId: "me" }),
      named("other", "i1", { data: { mentionedPersonIds: ["sam"] } }),
      named("note", "i1", { kind: "routed" }),
      named("gone", "i_out"),
      event("plain", "i1", { actorId: "sam" }),
    ],
    mentionReadIds: { "c1:me": ["m1"], "c1:sam": ["m2"] },
  });

  it("lists replies by others naming me on visible items, newest first, unread until this account read them", () => {
    expect(mentionsOf(state).map((m) => [m.eventId, m.itemId, m.unread, m.text, m.authorName])).toEqual([
      ["m2", "i2", true, "Hi @ME about m2", "SAM"],
      ["m1", "i1", false, "Hi @ME about m1", "SAM"],
    ]);
  });

  it("lists nothing before the person is known", () => {
    expect(mentionsOf({ ...state, meId: "nobody" })).toEqual([]);
  });
});

describe("which talks a person reaches", () => {
  const list = [{ kind: "talk" as const }];
  it.each([
    // talk access, collaborator, the talk list, reach
    [false, false, list, { talk: false, brainstorm: false }],
    [true, false, [], { talk: true, brainstorm: true }],
    [true, true, [], { talk: false, brainstorm: false }],
    [true, true, list, { talk: true, brainstorm: false }],
    [false, true, list, { talk: false, brainstorm: false }],
  ])("access %s, collaborator %s, talks %j: %j", (talkAccess, collaborator, talks, reach) => {
    expect(talkReach({ talkAccess, collaborator }, talks)).toEqual(reach);
  });
});
