import { describe, expect, it } from "vitest";
import { buildRecord, serialiseRecord } from "../../../src/core/persist/record";
import { validStore } from "../../../src/core/persist/recovery";
import {
  LOADED_ALWAYS,
  LOADED_WHEN_PRESENT,
  RECORD_LISTS,
  STATE_FIELDS,
  Store,
  initialState,
  type HydrateRecord,
  type SavedField,
  type State,
} from "../../../src/core/state";
import { T0, area, event, iso, item, memberState, person } from "../../support/fixtures";

const ME = "c1:me";

// One value of every saved field that a save keeps as it is and a load takes back.
const SAVED: Omit<State, Exclude<keyof State, SavedField>> = {
  replyDelivery: { account: ME, confirmedIds: ["e1"], receivedIds: [], readIds: [], readRequests: [], receipts: [] },
  reactions: [{ replyEventId: "e1", personId: "me", emoji: "👍" }],
  profilePhotos: { me: "v1" },
  profilePhotoDraft: { contentType: "image/png", base64: "iVBORw0K" },
  routingLearning: [],
  localFiles: [
    { id: "att_1", itemId: "i1", companyId: "c1", filename: "a.txt", contentType: "text/plain", base64: "QUJD" },
  ],
  replyDrafts: {
    "c1:me:i1": { itemId: "i1", companyId: "c1", personId: "me", body: "soon", files: [], mentions: [], quote: null },
  },
  composerDrafts: { "box:c1:me": { body: "draft", urgent: false, due: "auto", files: [] } },
  cursor: 7,
  settings: { id: "c1", name: "Acme", timezone: "Europe/Stockholm", batchWindows: [] },
  onboardingDrafts: { c1: { companyName: "Acme" } },
  privacyCleanupPending: false,
  notificationPreferences: { enabled: true, previews: false },
  personalPins: { [ME]: ["i1"] },
  personalOrder: { [ME]: ["i1"] },
  hiddenItemIds: { [ME]: ["i1"] },
  queueView: { [ME]: "grid" },
  conversationSeen: { i1: iso(T0) },
  subjectOrder: { [ME]: ["billing"] },
  workView: { [ME]: "posts" },
  queueSort: { [ME]: "manual" },
  queueFocused: { [ME]: true },
  subjectCreations: {},
  mentionReadIds: { [ME]: ["e1"] },
  notifications: [{ id: "n1", itemId: "i1", at: iso(T0) }],
  notificationAccount: ME,
  notificationReceipts: { [ME]: ["n1"] },
  companyName: "Acme",
  seenFirstRun: true,
  meId: "me",
  timezone: "Europe/Stockholm",
  items: [item("i1")],
  events: [event("e1", "i1")],
  areas: [area("billing", { ownerId: "me", ownerIds: ["me"] })],
  people: [person("me"), person("sam")],
  pending: [],
};

function saveAndLoad(state: State): { record: Record<string, unknown>; loaded: State } {
  const text = serialiseRecord(buildRecord(state, state.cursor, "http://127.0.0.1:8080", T0));
  const record = JSON.parse(text) as Record<string, unknown>;
  const store = new Store(initialState(), { now: () => T0 });
  store.hydrate(record as HydrateRecord);
  return { record, loaded: store.get() };
}

describe("the state field table", () => {
  const full = memberState({ ...SAVED, connectionStatus: "online", dictation: true, companyLogoVersion: "3" });
  const { record, loaded } = saveAndLoad(full);

  it.each([...LOADED_ALWAYS, ...LOADED_WHEN_PRESENT])("%s is saved and comes back at load", (field) => {
    expect(record[field]).toBeDefined();
    expect(loaded[field]).toEqual(full[field]);
  });

  it("never saves a memory-only field", () => {
    const memoryOnly = Object.entries(STATE_FIELDS)
      .filter(([, rule]) => rule.kept === "memory")
      .map(([field]) => field);
    expect(memoryOnly).toEqual(expect.arrayContaining(["connectionStatus", "dictation", "companyLogoVersion", "undo"]));
    for (const field of memoryOnly) expect(record, field).not.toHaveProperty(field);
  });

  it("a record without one of its lists is no record", () => {
    const text = JSON.stringify(record);
    expect(validStore(text)).toBe(true);
    for (const list of RECORD_LISTS) {
      const { [list]: _gone, ...rest } = record;
      expect(validStore(JSON.stringify(rest)), list).toBe(false);
    }
  });

  it("an absent always-field is absent after the load, even when memory had it", () => {
    const { replyDelivery: _r, profilePhotos: _p, ...stored } = record;
    const store = new Store({ ...initialState(), profilePhotos: { me: "memory" } });
    store.hydrate(stored as HydrateRecord);
    expect(store.get().profilePhotos).toBeUndefined();
  });
});
