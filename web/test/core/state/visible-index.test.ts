import { describe, expect, it } from "vitest";
import { Store, type State } from "../../../src/core/state";
import { visibleView } from "../../../src/core/state/steps";
import { area, item, memberState, person } from "../../support/fixtures";

const collaborator = person("me", { membershipKind: "collaborator", subjectAccessIds: ["billing"], accessVersion: 1 });

// Each change touches a few items in place; the kept readable index must answer what a fresh pass answers.
const changes: [string, (s: State) => Partial<State>][] = [
  [
    "an item turns private",
    (s) => ({ items: s.items.map((i) => (i.id === "i2" ? { ...i, visibility: "private" as const } : i)) }),
  ],
  [
    "an item moves to an ungranted subject",
    (s) => ({ items: s.items.map((i) => (i.id === "i3" ? { ...i, areaId: "shipping" } : i)) }),
  ],
  ["an item comes back", (s) => ({ items: s.items.map((i) => (i.id === "i3" ? { ...i, areaId: "billing" } : i)) })],
  [
    "the person's own item in a hidden subject",
    (s) => ({ items: s.items.map((i) => (i.id === "i4" ? { ...i, senderId: "me", areaId: "shipping" } : i)) }),
  ],
  [
    "an item of another company",
    (s) => ({ items: s.items.map((i) => (i.id === "i1" ? { ...i, companyId: "c2" } : i)) }),
  ],
  ["an item is added", (s) => ({ items: [...s.items, item("i9", { visibility: "private" })] })],
  ["a repeated id", (s) => ({ items: [...s.items, { ...s.items[0]!, companyId: "c1", areaId: "shipping" }] })],
  [
    "one copy of the repeated id changes",
    (s) => ({ items: s.items.map((i, k) => (k === s.items.length - 1 ? { ...i, areaId: "billing" } : i)) }),
  ],
  ["the people change", (s) => ({ people: [...s.people, person("kim")] })],
  ["the areas change", (s) => ({ areas: s.areas.map((a) => (a.id === "shipping" ? { ...a, ownerIds: ["me"] } : a)) })],
];

describe("the visible view across changes", () => {
  it.each([
    ["member", person("me")],
    ["collaborator", collaborator],
  ])("stays what a fresh pass makes (%s)", (_kind, me) => {
    const store = new Store(
      memberState({
        people: [me, person("sam")],
        areas: [area("billing", { ownerIds: ["sam"] }), area("shipping", { ownerIds: ["sam"] })],
        items: ["i1", "i2", "i3", "i4", "i5"].map((id) => item(id, { visibility: id === "i5" ? "private" : "public" })),
      }),
    );
    for (const [name, change] of changes) {
      store.visible();
      store.set(change(store.get()));
      expect(store.visible(), name).toEqual(visibleView(store.get()));
    }
  });
});
