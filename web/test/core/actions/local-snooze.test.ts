import { describe, expect, it } from "vitest";
import { wakeExpiredLocal } from "../../../src/core/actions/local-snooze";
import { Store } from "../../../src/core/state";
import { T0, iso, item, memberState, person } from "../../support/fixtures";

const snoozed = (id: string, until: string | null, extra = {}) =>
  item(id, { state: "snoozed", snoozedUntil: until, hasSnoozed: true, ...extra });

function setup(extra = {}) {
  const store = new Store(
    memberState({
      items: [
        snoozed("due", iso(T0 - 1)),
        snoozed("exact", iso(T0)),
        snoozed("later", iso(T0 + 1)),
        snoozed("garbled", "soon"),
        snoozed("other-company", iso(T0 - 1), { companyId: "c2" }),
      ],
      ...extra,
    }),
  );
  store.connected = false;
  return store;
}

describe("wakeExpiredLocal", () => {
  it("wakes the person's expired snoozes in one change, without events or operations", () => {
    const store = setup();
    let changes = 0;
    store.subscribe(() => changes++);
    expect(wakeExpiredLocal(store, iso(T0), true)).toBe(true);
    const states = Object.fromEntries(store.get().items.map((i) => [i.id, i.state]));
    expect(states).toEqual({
      due: "open",
      exact: "open",
      later: "snoozed",
      garbled: "snoozed",
      "other-company": "snoozed",
    });
    expect(store.get().items.find((i) => i.id === "due")).toMatchObject({ snoozedUntil: null, version: 2 });
    expect(store.get().events).toEqual([]);
    expect(store.get().pending).toEqual([]);
    expect(changes).toBe(1);
    expect(wakeExpiredLocal(store, iso(T0), true)).toBe(false);
  });

  it.each([
    ["connected work", (s: Store) => void (s.connected = true), iso(T0), true],
    ["not the serverless workspace", () => {}, iso(T0), false],
    ["an unparsable time", () => {}, "now", true],
    ["a record not yet hydrated", (s: Store) => s.set({ hydrated: false }), iso(T0), true],
    [
      "a deactivated person",
      (s: Store) => s.set({ people: [person("me", { deactivatedAt: iso(T0) })] }),
      iso(T0),
      true,
    ],
  ])("does nothing for %s", (_what, arrange, now, serverless) => {
    const store = setup();
    arrange(store);
    const before = store.get().items;
    expect(wakeExpiredLocal(store, now, serverless)).toBe(false);
    expect(store.get().items).toEqual(before);
  });
});
