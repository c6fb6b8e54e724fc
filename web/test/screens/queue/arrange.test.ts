// The arrangement is kept while its inputs are the very same values: the kept one must be what arranging afresh
// gives, and a change of any input must arrange again.
import { describe, expect, it } from "vitest";
import type { State } from "../../../src/core/state";
import { arrangeQueue } from "../../../src/screens/queue";
import { iso, item, memberState, T0 } from "../../support/fixtures";

const NOW = iso(T0 + 3_600_000);
const base = memberState({
  items: [
    item("late", { dueAt: iso(T0 - 86_400_000) }),
    item("soon", { dueAt: iso(T0 + 86_400_000) }),
    item("urgent", { urgent: true }),
    item("snoozed", { state: "snoozed", snoozedUntil: iso(T0 + 7_200_000) }),
    item("other", { ownerId: "sam" }),
  ],
});
// The same record with every list a fresh copy: nothing kept can answer for it.
const copyOf = (state: State): State => structuredClone(state);
const ids = (state: State, now = NOW) => {
  const arranged = arrangeQueue(state, "c1", now);
  return { items: arranged.items.map((i) => i.id), snoozed: arranged.snoozed.map((i) => i.id), sort: arranged.sort };
};

describe("the kept queue arrangement", () => {
  it("answers a second ask of the same record with the same arrangement", () => {
    const first = arrangeQueue(base, "c1", NOW);
    const online: State = { ...base, connectionStatus: "online" };
    expect(arrangeQueue(online, "c1", NOW)).toBe(first);
    expect(ids(copyOf(base))).toEqual({ items: ["urgent", "late", "soon"], snoozed: ["snoozed"], sort: "priority" });
  });

  it.each<[string, Partial<State>, string[]]>([
    [
      "items",
      { items: [...base.items, item("new", { urgent: true, createdAt: iso(T0 - 1000) })] },
      ["new", "urgent", "late", "soon"],
    ],
    ["hidden items", { hiddenItemIds: { "c1:me": ["late"] } }, ["urgent", "soon"]],
    ["pins", { personalPins: { "c1:me": ["soon"] } }, ["soon", "urgent", "late"]],
    [
      "manual order",
      { queueSort: { "c1:me": "manual" }, personalOrder: { "c1:me": ["soon", "urgent", "late"] } },
      ["soon", "urgent", "late"],
    ],
    [
      "pending personal work",
      {
        pending: [
          {
            id: "op1",
            itemId: "soon",
            kind: "set_pin",
            at: iso(T0),
            companyId: "c1",
            personId: "me",
            payload: { pinned: true },
            readyAt: 0,
          },
        ],
      },
      ["soon", "urgent", "late"],
    ],
    ["person", { meId: "sam" }, ["other"]],
  ])("arranges again when the %s change", (_, change, order) => {
    arrangeQueue(base, "c1", NOW);
    const changed = { ...base, ...change };
    expect(ids(changed).items).toEqual(order);
    expect(ids(changed)).toEqual(ids(copyOf(changed)));
    expect(ids(base).items).toEqual(["urgent", "late", "soon"]);
  });

  it("arranges again for another time or company", () => {
    const kept = arrangeQueue(base, "c1", NOW);
    const later = iso(T0 + 36 * 3_600_000);
    expect(arrangeQueue(base, "c1", later)).not.toBe(kept);
    expect(ids(base, later)).toEqual(ids(copyOf(base), later));
    expect(arrangeQueue(base, "c2", NOW).items).toEqual([]);
    expect(arrangeQueue(base, "c1", NOW)).not.toBe(kept);
  });
});
