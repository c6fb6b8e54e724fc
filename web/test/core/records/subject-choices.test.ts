import { describe, expect, it } from "vitest";
import type { Area } from "@orvanet/shared";
import { afterDecision, approvable, waitingFor } from "../../../src/core/records/placements";
import { parentChoices, suggestionOffer } from "../../../src/core/records/subject-choices";
import { area, item, person } from "../../support/fixtures";

const ids = (list: readonly { id: string }[]) => list.map((a) => a.id);

/** A chain a1 › a2 › ... › aN. */
function chain(n: number, prefix = "c"): Area[] {
  return Array.from({ length: n }, (_, i) =>
    area(`${prefix}${i + 1}`, { name: `${prefix}${i + 1}`, parentId: i === 0 ? null : `${prefix}${i}` }),
  );
}

describe("parentChoices", () => {
  const tree = [
    area("ops", { name: "Ops" }),
    area("ops-a", { name: "Alpha", parentId: "ops" }),
    area("ops-a-x", { name: "Deep", parentId: "ops-a" }),
    area("fin", { name: "Finance" }),
    area("old", { name: "Old", archivedAt: "2026-01-01T00:00:00.000Z" }),
    area("gen", { name: "General", catchAll: true }),
  ];

  it("never offers the subject itself, anything inside it, the catch-all or an archived subject; ordered by path", () => {
    expect(ids(parentChoices(tree, "ops"))).toEqual(["fin"]);
    expect(ids(parentChoices(tree, "fin"))).toEqual(["ops", "ops-a", "ops-a-x"]);
  });

  it.each([
    ["a leaf under the deepest allowed parent", chain(7), 1, true],
    ["a leaf under a parent at the limit", chain(8), 1, false],
    ["a two-level subtree under depth 6", chain(6), 2, true],
    ["a two-level subtree under depth 7", chain(7), 2, false],
  ])("keeps the whole subtree within eight levels: %s", (_case, parents, height, allowed) => {
    const moving = chain(height, "m");
    const deepest = parents[parents.length - 1]!.id;
    expect(ids(parentChoices([...parents, ...moving], "m1")).includes(deepest)).toBe(allowed);
  });
});

describe("suggestionOffer", () => {
  const areas = [
    area("gen", { name: "General", catchAll: true, ownerId: "me", ownerIds: ["me"] }),
    area("fin", { name: "Finance", ownerId: "sam", ownerIds: ["sam"] }),
    area("fin-in", { name: "Invoices", parentId: "fin" }),
  ];
  const people = [person("me"), person("sam"), person("col", { membershipKind: "collaborator" })];
  const suggestedSubject = { name: "Visas", parentId: null, source: "basic" as const };
  const held = item("i1", { senderId: "me", ownerId: null, areaId: null, state: "needs_routing", suggestedSubject });

  it.each([
    ["the sender of held work", held, "me", "sender"],
    ["someone else's held work", held, "sam", null],
    [
      "a catch-all owner of open work there",
      { ...held, senderId: "sam", state: "open" as const, areaId: "gen", ownerId: "me" },
      "me",
      "sorter",
    ],
    [
      "the holder of snoozed catch-all work",
      { ...held, senderId: "x", state: "snoozed" as const, areaId: "gen", ownerId: "sam" },
      "sam",
      "sorter",
    ],
    [
      "finished catch-all work",
      { ...held, senderId: "sam", state: "done" as const, areaId: "gen", ownerId: "me" },
      "me",
      null,
    ],
    [
      "work in an ordinary subject",
      { ...held, senderId: "sam", state: "open" as const, areaId: "fin", ownerId: "me" },
      "me",
      null,
    ],
    ["a collaborator sender", { ...held, senderId: "col" }, "col", null],
    [
      "a suggestion that a subject now carries",
      { ...held, suggestedSubject: { ...suggestedSubject, name: "Finance" } },
      "me",
      null,
    ],
  ])("%s", (_case, work, meId, role) => {
    expect(suggestionOffer(work, areas, people, meId)?.role ?? null).toBe(role);
  });

  it("gives the parent's path and the catch-all's name", () => {
    const offer = suggestionOffer(
      { ...held, suggestedSubject: { ...suggestedSubject, parentId: "fin" } },
      areas,
      people,
      "me",
    );
    expect(offer).toEqual({
      suggestion: { name: "Visas", parentId: "fin" },
      role: "sender",
      parentPath: "Finance",
      catchAllName: "General",
    });
  });
});

describe("placements", () => {
  const base = {
    id: "pl_1",
    personId: "new",
    kind: "existing" as const,
    areaId: "fin",
    status: "pending" as const,
    approverIds: ["sam"],
  };
  const admin = person("ada", { isAdmin: true });

  it.each([
    ["a named approver", base, person("sam"), true],
    ["someone not named", base, person("bo"), false],
    ["an admin where approvers are named", base, admin, false],
    ["an admin where none are named", { ...base, approverIds: [] }, admin, true],
    ["an admin's own placement", { ...base, approverIds: [], personId: "ada" }, admin, false],
    ["a decided one", { ...base, status: "accepted" as const }, person("sam"), false],
    ["one without an id", { ...base, id: undefined }, person("sam"), false],
    ["a collaborator approver", base, person("sam", { membershipKind: "collaborator" }), false],
  ])("approvable by %s: %s", (_case, placement, me, expected) => {
    expect(approvable([placement], me).length === 1).toBe(expected);
  });

  it("waitingFor lists this person's own pending placements only", () => {
    const list = [
      base,
      { ...base, id: "pl_2", status: "declined" as const },
      { ...base, id: "pl_3", personId: "other" },
    ];
    expect(waitingFor(list, "new").map((p) => p.id)).toEqual(["pl_1"]);
  });
});

describe("afterDecision", () => {
  const split = {
    areaId: "travel",
    children: [
      { name: "Visas", itemIds: [], ownerIds: [] },
      { name: "Hotels", itemIds: [], ownerIds: [] },
    ],
    source: "basic" as const,
    like: null,
  };
  it.each([
    ["all of it", "accept", undefined, null],
    ["one accepted", "accept", "Visas", { ...split, children: [split.children[1]], accepted: ["Visas"] }],
    ["one dismissed", "dismiss", "Visas", { ...split, children: [split.children[1]] }],
    ["the last one", "accept", "Visas", null],
  ] as const)("%s", (name, decision, child, expected) => {
    const input = name === "the last one" ? { ...split, children: [split.children[0]] } : split;
    expect(afterDecision(input, decision, child)).toEqual(expected);
  });
});
