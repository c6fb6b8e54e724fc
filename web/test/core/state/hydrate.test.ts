import { describe, expect, it } from "vitest";
import { Store, initialState, type HydrateRecord, type PendingOp, type State } from "../../../src/core/state";
import { area, event, item, person } from "../../support/fixtures";

const op = (id: string, itemId = "i1"): PendingOp => ({
  id,
  itemId,
  kind: "claim",
  at: "2026-03-02T09:00:00.000Z",
  companyId: "c1",
  personId: "me",
  payload: {},
});

function disk(extra: Partial<HydrateRecord> = {}): HydrateRecord {
  return {
    meId: "me",
    companyName: "Disk Co",
    seenFirstRun: false,
    cursor: 5,
    timezone: "Europe/Berlin",
    people: [person("me"), person("sam")],
    areas: [area("billing", { ownerIds: ["me"] })],
    items: [],
    events: [],
    pending: [],
    ...extra,
  };
}

function hydrated(memory: Partial<State>, stored: HydrateRecord): State {
  const store = new Store({ ...initialState(), ...memory });
  store.hydrate(stored);
  return store.get();
}

describe("hydrate", () => {
  it("keeps the higher item version, the disk's on a tie, disk order first", () => {
    const state = hydrated(
      { items: [item("a", { version: 3, body: "memory" }), item("b", { version: 2, body: "memory" }), item("m")] },
      disk({ items: [item("b", { version: 2, body: "disk" }), item("a", { version: 2, body: "disk" }), item("d")] }),
    );
    expect(state.items.map((i) => `${i.id}:${i.body}`)).toEqual(["b:disk", "a:memory", "d:Body of d", "m:Body of m"]);
  });

  it("unites events by id: disk-only events first, memory wins a shared id", () => {
    const state = hydrated(
      { items: [item("i1")], events: [event("e2", "i1", { body: "memory" }), event("e3", "i1")] },
      disk({ items: [item("i1")], events: [event("e1", "i1"), event("e2", "i1", { body: "disk" })] }),
    );
    expect(state.events.map((e) => `${e.id}:${e.body}`)).toEqual(["e1:hello", "e2:memory", "e3:hello"]);
  });

  it("keeps operations taken before the load behind the saved ones", () => {
    const state = hydrated(
      { items: [item("i1")], pending: [op("op_mem"), op("op_both")] },
      disk({ items: [item("i1")], pending: [op("op_disk"), op("op_both")] }),
    );
    expect(state.pending.map((o) => o.id)).toEqual(["op_disk", "op_both", "op_mem"]);
  });

  it.each<[string, Partial<State>, Partial<HydrateRecord>, (s: State) => unknown, unknown]>([
    ["the larger cursor", { cursor: 9 }, { cursor: 5 }, (s) => s.cursor, 9],
    ["a cursor that is no number", { cursor: 2 }, { cursor: "7" as unknown as number }, (s) => s.cursor, 2],
    ["memory's company name when set", { companyName: "Live Co" }, {}, (s) => s.companyName, "Live Co"],
    ["the disk's company name otherwise", {}, {}, (s) => s.companyName, "Disk Co"],
    ["seen first run from either side", { seenFirstRun: true }, { seenFirstRun: false }, (s) => s.seenFirstRun, true],
    ["the disk's time zone when present", {}, {}, (s) => s.timezone, "Europe/Berlin"],
    [
      "memory's time zone when the disk has none",
      { timezone: "Europe/Paris" },
      { timezone: undefined },
      (s) => s.timezone,
      "Europe/Paris",
    ],
    [
      "memory's queue sort when the disk has none",
      { queueSort: { "c1:me": "manual" } },
      {},
      (s) => s.queueSort,
      { "c1:me": "manual" },
    ],
    [
      "the disk's reactions, also when absent",
      { reactions: [{ replyEventId: "e1", personId: "me", emoji: "👍" }] },
      {},
      (s) => s.reactions,
      undefined,
    ],
    [
      "the disk's privacy flag, also when absent",
      { privacyCleanupPending: true },
      {},
      (s) => s.privacyCleanupPending,
      undefined,
    ],
    [
      "memory's people when it has some",
      { people: [person("me", { name: "Live" })] },
      {},
      (s) => s.people.map((p) => p.name),
      ["Live"],
    ],
    ["memory's connection status", { connectionStatus: "online" }, {}, (s) => s.connectionStatus, "online"],
    ["hydrated", {}, {}, (s) => s.hydrated, true],
  ])("takes %s", (_name, memory, stored, read, expected) => {
    expect(read(hydrated(memory, disk(stored)))).toEqual(expected);
  });

  it("reduces a loaded reply draft's mentions to those intact in its body", () => {
    const mentions = [
      { personId: "sam", start: 0, end: 4, text: "@Sam" },
      { personId: "ada", start: 5, end: 9, text: "@Ada" },
    ];
    const state = hydrated(
      {},
      disk({
        items: [item("i1")],
        replyDrafts: {
          "c1:me:i1": { itemId: "i1", companyId: "c1", personId: "me", body: "@Sam hi", files: [], mentions },
        },
      }),
    );
    expect(state.replyDrafts?.["c1:me:i1"]?.mentions).toEqual([mentions[0]]);
  });

  it("raises the privacy flag when the loaded person carries an access version", () => {
    const versioned = hydrated({}, disk({ people: [person("me", { accessVersion: 2 }), person("sam")] }));
    const plain = hydrated({}, disk());
    expect(versioned.privacyCleanupPending).toBe(true);
    expect(plain.privacyCleanupPending).toBeUndefined();
  });

  it("scopes a loaded collaborator record that still holds unredacted data", () => {
    const state = hydrated(
      {},
      disk({
        people: [person("me", { membershipKind: "collaborator", subjectAccessIds: ["billing"] }), person("sam")],
        items: [item("i1", { senderId: "sam" })],
        events: [event("e1", "i1", { kind: "closed", body: "Paid in full", data: { seen: true } })],
      }),
    );
    expect(state.events[0]).toMatchObject({ body: null, data: {} });
    expect(state.people.find((p) => p.id === "sam")?.email).toBe("");
    expect(state.privacyCleanupPending).toBe(true);
  });
});
