import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RoutingExample } from "@orvanet/shared";
import { validStore } from "../../../src/core/persist/recovery";
import {
  area,
  DAY,
  event,
  freshPersist,
  iso,
  item,
  lastRecord,
  NOW,
  ORIGIN,
  person,
  state,
  type Harness,
} from "../../support/persist-fixtures";

let h: Harness;

beforeEach(async () => {
  vi.useFakeTimers({ now: NOW });
  h = await freshPersist();
});
afterEach(() => vi.useRealTimers());

async function saved(s: ReturnType<typeof state>, cursor = 0): Promise<Record<string, unknown>> {
  await h.persist.save(s, cursor);
  return lastRecord(h);
}

const TABLE_ORDER = [
  "replyDelivery",
  "reactions",
  "apiOrigin",
  "profilePhotos",
  "profilePhotoDraft",
  "routingLearning",
  "localFiles",
  "replyDrafts",
  "composerDrafts",
  "version",
  "cursor",
  "settings",
  "onboardingDrafts",
  "privacyCleanupPending",
  "notificationPreferences",
  "personalPins",
  "personalOrder",
  "hiddenItemIds",
  "queueView",
  "conversationSeen",
  "subjectOrder",
  "workView",
  "queueSort",
  "queueFocused",
  "subjectCreations",
  "mentionReadIds",
  "notifications",
  "notificationAccount",
  "notificationReceipts",
  "companyName",
  "seenFirstRun",
  "meId",
  "timezone",
  "items",
  "events",
  "areas",
  "people",
  "pending",
  "savedAt",
];

describe("record text", () => {
  it("writes every key in the table's order, compactly, with the storage stamps", async () => {
    const full = state({
      replyDelivery: {
        account: "c1:p1",
        confirmedIds: [],
        receivedIds: [],
        readIds: [],
        readRequests: [],
        receipts: [],
      },
      reactions: [],
      profilePhotos: { p1: "" },
      profilePhotoDraft: null,
      routingLearning: [],
      localFiles: [],
      replyDrafts: {},
      composerDrafts: {},
      settings: { id: "c1", name: "Acme", timezone: "Europe/Stockholm", batchWindows: [] },
      onboardingDrafts: {},
      privacyCleanupPending: false,
      notificationPreferences: { enabled: true, previews: false },
      personalPins: {},
      personalOrder: {},
      hiddenItemIds: {},
      queueView: {},
      conversationSeen: {},
      subjectOrder: {},
      workView: {},
      queueSort: {},
      queueFocused: {},
      subjectCreations: {},
      mentionReadIds: {},
      notifications: [],
      notificationAccount: "c1:p1",
      notificationReceipts: {},
      // Fields the record never carries.
      connectionStatus: "online",
      routingMode: "deterministic",
      dictation: true,
    } as Partial<ReturnType<typeof state>>);
    await h.persist.save(full, 42);
    const text = h.shell.writes(h.namespace)[0]!;
    expect(text).toBe(JSON.stringify(JSON.parse(text)));
    const record = JSON.parse(text) as Record<string, unknown>;
    expect(Object.keys(record)).toEqual(TABLE_ORDER);
    expect(record).toMatchObject({ apiOrigin: ORIGIN, version: 1, cursor: 42, savedAt: iso(NOW) });
  });

  it("leaves out what is absent and writes null as null", async () => {
    const record = await saved(state());
    expect(Object.keys(record)).toEqual([
      "apiOrigin",
      "routingLearning",
      "version",
      "cursor",
      "companyName",
      "seenFirstRun",
      "meId",
      "timezone",
      "items",
      "events",
      "areas",
      "people",
      "pending",
      "savedAt",
    ]);
    expect(record.companyName).toBeNull();
    expect(record.routingLearning).toEqual([]);
  });

  it("keeps the file entry of an upload but not its bytes", async () => {
    const file = { id: "att_1", itemId: "i1", companyId: "c1", filename: "a.txt", contentType: "text/plain" };
    const record = await saved(
      state({
        localFiles: [
          { ...file, base64: "QUJD", uploaded: true },
          { ...file, id: "att_2", base64: "REVG" },
        ],
      }),
    );
    expect(record.localFiles).toEqual([
      { ...file, base64: "", uploaded: true },
      { ...file, id: "att_2", base64: "REVG" },
    ]);
  });
});

describe("retention", () => {
  const done = (id: string, closedAt: string | null) => item(id, { state: "done", closedAt });

  it.each<[string, ReturnType<typeof item>, boolean]>([
    ["a done item closed 29 days 23 hours ago", done("i", iso(NOW - 30 * DAY + 3_600_000)), true],
    ["a done item closed exactly 30 days ago", done("i", iso(NOW - 30 * DAY)), false],
    ["a done item without a closing time", done("i", null), false],
    ["a done item whose closing time does not parse", done("i", "yesterday"), false],
    ["an open item of any age", item("i", { createdAt: "2001-01-01T00:00:00.000Z" }), true],
    ["a snoozed item", item("i", { state: "snoozed" }), true],
  ])("items: %s is kept: %s", async (_name, it_, kept) => {
    const record = await saved(state({ items: [it_] }));
    expect((record.items as unknown[]).length).toBe(kept ? 1 : 0);
  });

  it("items: a pending operation keeps a closed item however old", async () => {
    const record = await saved(
      state({
        items: [done("i", null), done("j", iso(NOW - 90 * DAY))],
        pending: [{ id: "op_1", itemId: "j", kind: "reopen", at: iso(NOW) }],
      } as never),
    );
    expect((record.items as { id: string }[]).map((i) => i.id)).toEqual(["j"]);
  });

  it("reactions: kept while the reply event and its item exist, even when the item itself is dropped", async () => {
    const record = await saved(
      state({
        items: [item("i1"), done("i2", iso(NOW - 40 * DAY))],
        events: [event("e1", "i1"), event("e2", "i2"), event("e3", "gone")],
        reactions: [
          { replyEventId: "e1", personId: "p1", emoji: "👍" },
          { replyEventId: "e2", personId: "p1", emoji: "👍" },
          { replyEventId: "e3", personId: "p1", emoji: "👍" },
          { replyEventId: "e9", personId: "p1", emoji: "👍" },
        ],
      }),
    );
    expect((record.reactions as { replyEventId: string }[]).map((r) => r.replyEventId)).toEqual(["e1", "e2"]);
    expect((record.items as unknown[]).length).toBe(1);
    expect((record.events as unknown[]).length).toBe(3);
  });

  describe("routing examples", () => {
    const example = (updatedAt: number | string, extra: Partial<RoutingExample> = {}): RoutingExample => ({
      sourceId: "i1",
      companyId: "local:c1",
      body: "printer",
      areaId: "a1",
      updatedAt: typeof updatedAt === "number" ? iso(updatedAt) : updatedAt,
      ...extra,
    });
    const base = { items: [item("i1")], people: [person("p1")], areas: [area("a1")] };

    it.each<[string, Partial<ReturnType<typeof state>>, RoutingExample, boolean]>([
      ["updated exactly 90 days ago", base, example(NOW - 90 * DAY), true],
      ["updated 90 days and 1 ms ago", base, example(NOW - 90 * DAY - 1), false],
      ["dated 1 ms in the future", base, example(NOW + 1), false],
      ["with a time that does not parse", base, example("2026-02-30T00:00:00.000Z"), false],
      ["whose source item is gone", { ...base, items: [] }, example(NOW), false],
      [
        "whose source item became private",
        { ...base, items: [item("i1", { visibility: "private" })] },
        example(NOW),
        false,
      ],
      [
        "whose source item moved to another subject",
        { ...base, items: [item("i1", { areaId: "a2" })] },
        example(NOW),
        false,
      ],
      [
        "whose sender was deactivated",
        { ...base, people: [person("p1", { deactivatedAt: iso(NOW - DAY) })] },
        example(NOW),
        false,
      ],
      [
        "whose sender belongs to another company",
        { ...base, people: [person("p1", { companyId: "c2" })] },
        example(NOW),
        false,
      ],
      [
        "whose source is done and closed 29 days ago",
        { ...base, items: [item("i1", { state: "done", closedAt: iso(NOW - 29 * DAY) })] },
        example(NOW),
        true,
      ],
      [
        "whose source is done and closed 30 days ago",
        { ...base, items: [item("i1", { state: "done", closedAt: iso(NOW - 30 * DAY) })] },
        example(NOW),
        false,
      ],
      [
        "whose source was withdrawn",
        { ...base, events: [event("e1", "i1", { kind: "closed", data: { withdrawn: true } })] },
        example(NOW),
        false,
      ],
      [
        "whose source was closed without withdrawal",
        { ...base, events: [event("e1", "i1", { kind: "closed", data: {} })] },
        example(NOW),
        true,
      ],
    ])("an example %s is kept: %s", async (_name, fields, ex, kept) => {
      const record = await saved(state({ ...fields, routingLearning: [ex] }));
      expect(record.routingLearning).toEqual(kept ? [ex] : []);
    });
  });
});

describe("validStore", () => {
  const record = { version: 1, pending: [], items: [], events: [], people: [], areas: [] };
  it.each<[string, unknown, boolean]>([
    ["a whole record", JSON.stringify(record), true],
    ["another integer version with unknown keys", JSON.stringify({ ...record, version: 2, extra: { a: 1 } }), true],
    ["a version written as a string", JSON.stringify({ ...record, version: "1" }), false],
    ["a fractional version", JSON.stringify({ ...record, version: 1.5 }), false],
    ["missing areas", JSON.stringify({ ...record, areas: undefined }), false],
    ["pending as an object", JSON.stringify({ ...record, pending: {} }), false],
    ["null", "null", false],
    ["an array", "[]", false],
    ["text that is not JSON", "{version:1", false],
    ["not a text", 42, false],
  ])("%s: %s", (_name, text, expected) => {
    expect(validStore(text)).toBe(expected);
  });
});
