import { describe, expect, it } from "vitest";
import {
  collectNotificationBatches,
  GROUP_QUIET_MS,
  notificationContent,
  notificationPreferences,
  summariseCounts,
  type BatchCounts,
  type DueNotice
} from "../../../src/app/notifications";
import { item, iso, T0 } from "../../support/fixtures";

const S = 1000;
const arrival = (id: string, at: number, extra = {}) => item(id, { deliverAt: iso(at), deliveredAt: iso(at), ...extra });
const counts = (c: Partial<BatchCounts>): BatchCounts => ({ arrived: 0, replies: 0, mentions: 0, completed: 0, handed: 0, ...c });
const plan = (items: ReturnType<typeof item>[], notices: DueNotice[], now: number, seen: string[] = [], focused = false) =>
  collectNotificationBatches(items, notices, "me", iso(now), seen, { focused });

describe("collectNotificationBatches", () => {
  const three = [arrival("a", T0), arrival("b", T0 + 20 * S), arrival("c", T0 + 40 * S)];

  it.each([
    ["right after the third", T0 + 40 * S, 0],
    ["59 s after the third", T0 + 99 * S, 0],
    ["a quiet minute after the third", T0 + 100 * S, 1]
  ])("three ordinary arrivals 20 s apart ring as one batch only after a quiet minute: %s", (_name, now, batches) => {
    const out = plan(three, [], now);
    expect(out).toHaveLength(batches);
    if (batches) {
      expect(out[0]).toMatchObject({ urgent: false, itemIds: ["a", "b", "c"], at: iso(T0 + 40 * S), counts: counts({ arrived: 3 }) });
      expect(out[0]!.receiptIds).toEqual(three.map((i) => `delivery:${i.id}:${i.deliveredAt}`));
    }
  });

  it("rings urgent news alone and at once, even in focus hours, while ordinary news waits", () => {
    const urgent = arrival("u", T0 + 50 * S, { urgent: true });
    const out = plan([...three, urgent], [], T0 + 50 * S, [], true);
    expect(out).toEqual([
      { at: iso(T0 + 50 * S), urgent: true, itemIds: ["u"], receiptIds: [`delivery:u:${iso(T0 + 50 * S)}`], counts: counts({ arrived: 1 }) }
    ]);
    // Focus hours over: the ordinary news rings as one summary.
    expect(plan([...three, urgent], [], T0 + 200 * S, [`delivery:u:${iso(T0 + 50 * S)}`], false)).toHaveLength(1);
  });

  it.each([
    ["someone else's", { ownerId: "sam" }, 0],
    ["sent by me, though I own it", { senderId: "me" }, 0],
    ["not open", { state: "snoozed" as const }, 0],
    ["not delivered", { deliveredAt: null }, 0],
    ["unowned with me eligible", { ownerId: null, eligibleOwnerIds: ["me", "sam"] }, 1],
    ["unowned without me", { ownerId: null, eligibleOwnerIds: ["sam"] }, 0],
    ["delivered at an unreadable time", { deliverAt: "soon" }, 0],
    ["delivered in the future", { deliverAt: iso(T0 + 500 * S) }, 0]
  ])("an arrival that is %s", (_name, extra, batches) => {
    const base = arrival("x", T0);
    expect(plan([{ ...base, ...extra }], [], T0 + 120 * S)).toHaveLength(batches);
  });

  it("counts each kind of notice once per receipt and never as urgent", () => {
    const notices: DueNotice[] = [
      { id: "n1", itemId: "i1", at: iso(T0) },
      { id: "n2", itemId: "i1", at: iso(T0), kind: "reply" },
      { id: "n3", itemId: "i2", at: iso(T0), kind: "mention" },
      { id: "n4", itemId: "i3", at: iso(T0), kind: "orvanet" },
      { id: "n5", itemId: "i3", at: iso(T0), kind: "handed" },
      { id: "n5", itemId: "i3", at: iso(T0), kind: "handed" },
      { id: "n6", itemId: "i4", at: iso(T0 + 999 * S) }
    ];
    const [batch, ...rest] = plan([], notices, T0 + 61 * S);
    expect(rest).toEqual([]);
    expect(batch).toMatchObject({
      urgent: false,
      itemIds: ["i1", "i2", "i3"],
      receiptIds: ["reply:n1", "reply:n2", "reply:n3", "reply:n4", "reply:n5"],
      counts: counts({ replies: 2, mentions: 1, completed: 1, handed: 1 })
    });
  });

  it("leaves out what has been seen, and rings work delivered again under its new delivery instant", () => {
    const first = arrival("a", T0);
    const seen = [`delivery:a:${iso(T0)}`];
    expect(plan([first], [], T0 + 120 * S, seen)).toEqual([]);
    const again = arrival("a", T0 + 10 * S);
    expect(plan([again], [], T0 + 120 * S, seen)[0]!.receiptIds).toEqual([`delivery:a:${iso(T0 + 10 * S)}`]);
  });

  it("orders batches oldest first and keeps urgent instants apart", () => {
    const out = plan(
      [arrival("u2", T0 + 30 * S, { urgent: true }), arrival("o", T0), arrival("u1", T0 + 10 * S, { urgent: true })],
      [],
      T0 + 100 * S
    );
    expect(out.map((b) => b.itemIds)).toEqual([["o"], ["u1"], ["u2"]]);
    expect(out.map((b) => b.urgent)).toEqual([false, true, true]);
  });

  it("takes its quiet time from the options", () => {
    expect(plan([arrival("a", T0)], [], T0 + 10 * S)).toEqual([]);
    expect(collectNotificationBatches([arrival("a", T0)], [], "me", iso(T0 + 10 * S), [], { focused: false, groupMs: 5 * S })).toHaveLength(1);
    expect(GROUP_QUIET_MS).toBe(60_000);
  });
});

describe("notification texts", () => {
  const on = { enabled: true, previews: true };
  const off = { enabled: true, previews: false };

  it.each([
    [counts({ arrived: 3 }), "3 things arrived."],
    [counts({ arrived: 1, replies: 2 }), "1 thing arrived, 2 new replies."],
    [counts({ completed: 1, mentions: 2, handed: 1 }), "1 thing you sent was completed, 2 mentions, 1 thing you sent changed hands."],
    [counts({ replies: 1, handed: 2 }), "1 new reply, 2 things you sent changed hands."],
    [counts({}), null]
  ])("summariseCounts(%o) is %s", (c, words) => {
    expect(summariseCounts(c)).toBe(words);
  });

  it("previews one public item in its first 180 units, cut on a code point", () => {
    const long = `${"a".repeat(179)}😀 and more`;
    const content = notificationContent([{ body: long, visibility: "public" }], false, on, counts({ arrived: 1 }));
    expect(content).toEqual({ title: "Orvanet", body: "a".repeat(179) });
    expect(notificationContent([{ body: "short", visibility: "public" }], true, on, null)).toEqual({
      title: "Orvanet · Urgent update",
      body: "short"
    });
  });

  it.each([
    ["a private item", [{ body: "secret", visibility: "private" as const }], on, counts({ arrived: 1 }), "1 thing arrived."],
    ["previews off", [{ body: "work", visibility: "public" as const }], off, counts({ arrived: 1 }), "1 thing arrived."],
    ["two items", [{ body: "a", visibility: "public" as const }, { body: "b", visibility: "public" as const }], on, counts({ replies: 2 }), "2 new replies."],
    ["no counts", [{ body: "a", visibility: "private" as const }, { body: "b" }], off, null, "2 updates are waiting. Open Orvanet to read."],
    ["zero counts", [{ body: "a", visibility: "private" as const }], off, counts({}), "1 update is waiting. Open Orvanet to read."]
  ])("never shows work text without the preview choice: %s", (_n, items, prefs, c, body) => {
    expect(notificationContent(items, false, prefs, c)?.body).toBe(body);
  });

  it("shows nothing when disabled or empty", () => {
    expect(notificationContent([{ body: "x" }], true, { enabled: false, previews: true }, counts({ arrived: 1 }))).toBeNull();
    expect(notificationContent([], true, on, counts({ arrived: 1 }))).toBeNull();
  });

  it.each([
    [undefined, { enabled: true, previews: false }],
    [null, { enabled: true, previews: false }],
    [{ enabled: false, previews: true }, { enabled: false, previews: true }],
    [{ enabled: "no", previews: "yes" }, { enabled: true, previews: false }],
    [{ enabled: 0, previews: 1 }, { enabled: true, previews: false }]
  ])("notificationPreferences(%o)", (stored, read) => {
    expect(notificationPreferences(stored)).toEqual(read);
  });
});
