import { describe, expect, it } from "vitest";
import {
  CLOCK_SKEW_MS,
  collectNotificationBatches,
  GROUP_QUIET_MS,
  planNotifications,
  RECEIPT_MAX_AGE_MS,
  notificationContent,
  notificationPreferences,
  summariseCounts,
  type BatchCounts,
  type DueNotice,
} from "../../../src/app/notifications";
import { item, iso, T0 } from "../../support/fixtures";

const S = 1000;
const arrival = (id: string, at: number, extra = {}) =>
  item(id, { deliverAt: iso(at), deliveredAt: iso(at), ...extra });
const counts = (c: Partial<BatchCounts>): BatchCounts => ({
  arrived: 0,
  replies: 0,
  mentions: 0,
  completed: 0,
  handed: 0,
  ...c,
});
const plan = (
  items: ReturnType<typeof item>[],
  notices: DueNotice[],
  now: number,
  seen: string[] = [],
  focused = false,
) => collectNotificationBatches(items, notices, "me", iso(now), seen, { focused });

describe("collectNotificationBatches", () => {
  const three = [arrival("a", T0), arrival("b", T0 + 20 * S), arrival("c", T0 + 40 * S)];

  it.each([
    ["right after the third", T0 + 40 * S, 0],
    ["59 s after the third", T0 + 99 * S, 0],
    ["a quiet minute after the third", T0 + 100 * S, 1],
  ])("three ordinary arrivals 20 s apart ring as one batch only after a quiet minute: %s", (_name, now, batches) => {
    const out = plan(three, [], now);
    expect(out).toHaveLength(batches);
    if (batches) {
      expect(out[0]).toMatchObject({
        urgent: false,
        itemIds: ["a", "b", "c"],
        at: iso(T0 + 40 * S),
        counts: counts({ arrived: 3 }),
      });
      expect(out[0]!.receiptIds).toEqual(three.map((i) => `delivery:${i.id}:${i.deliveredAt}`));
    }
  });

  it("rings urgent news alone and at once, even in focus hours, while ordinary news waits", () => {
    const urgent = arrival("u", T0 + 50 * S, { urgent: true });
    const out = plan([...three, urgent], [], T0 + 50 * S, [], true);
    expect(out).toEqual([
      {
        at: iso(T0 + 50 * S),
        urgent: true,
        itemIds: ["u"],
        receiptIds: [`delivery:u:${iso(T0 + 50 * S)}`],
        counts: counts({ arrived: 1 }),
      },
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
    ["delivered in the future", { deliverAt: iso(T0 + 500 * S) }, 0],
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
      { id: "n6", itemId: "i4", at: iso(T0 + 999 * S) },
    ];
    const [batch, ...rest] = plan([], notices, T0 + 61 * S);
    expect(rest).toEqual([]);
    expect(batch).toMatchObject({
      urgent: false,
      itemIds: ["i1", "i2", "i3"],
      receiptIds: ["reply:n1", "reply:n2", "reply:n3", "reply:n4", "reply:n5"],
      counts: counts({ replies: 2, mentions: 1, completed: 1, handed: 1 }),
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
      T0 + 100 * S,
    );
    expect(out.map((b) => b.itemIds)).toEqual([["o"], ["u1"], ["u2"]]);
    expect(out.map((b) => b.urgent)).toEqual([false, true, true]);
  });

  // Now is T0 + 100 s throughout; "ahead" is ahead of the device's clock.
  const NOW = T0 + 100 * S;
  const DAY = 86_400 * S;
  it.each([
    ["urgent work dated 59 s ahead counts as now", [arrival("u", NOW + 59 * S, { urgent: true })], [], 1, null],
    [
      "urgent work dated 61 s ahead waits until it is 60 s ahead",
      [arrival("u", NOW + 61 * S, { urgent: true })],
      [],
      0,
      NOW + S,
    ],
    [
      "ordinary news dated 30 s ahead counts as now, so its quiet minute ends a minute from now",
      [arrival("a", NOW + 30 * S)],
      [],
      0,
      NOW + 60 * S,
    ],
    ["ordinary news 10 s old rings when its quiet minute ends", [arrival("a", NOW - 10 * S)], [], 0, NOW + 50 * S],
    [
      "the quiet minute counts from the latest news of the batch",
      [arrival("a", NOW - 50 * S), arrival("b", NOW - 20 * S)],
      [],
      0,
      NOW + 40 * S,
    ],
    [
      "a notice 59 s ahead is due with the rest",
      [arrival("a", NOW - 70 * S)],
      [{ id: "n1", itemId: "a", at: iso(NOW + 59 * S) }],
      0,
      NOW + 60 * S,
    ],
    [
      "a notice an hour ahead waits for it",
      [],
      [{ id: "n1", itemId: "a", at: iso(NOW + 3_600 * S) }],
      0,
      NOW + 3_540 * S,
    ],
    ["an arrival delivered 31 days ago never rings", [arrival("a", NOW - 31 * DAY)], [], 0, null],
    ["one delivered 29 days ago still does", [arrival("a", NOW - 29 * DAY)], [], 1, null],
  ] as const)("%s", (_name, items, notices, batches, nextAt) => {
    const planned = planNotifications(items, notices as unknown as DueNotice[], "me", NOW, [], { focused: false });
    expect(planned.batches).toHaveLength(batches);
    expect(planned.nextAt).toBe(nextAt);
  });

  it("plans nothing ahead for ordinary news held by focus hours, and keeps the batch's own instant", () => {
    expect(planNotifications([arrival("a", NOW - 10 * S)], [], "me", NOW, [], { focused: true })).toEqual({
      batches: [],
      nextAt: null,
      aheadIds: [],
    });
    const [batch] = planNotifications([arrival("u", NOW + 20 * S, { urgent: true })], [], "me", NOW, [], {
      focused: true,
    }).batches;
    expect(batch!.at).toBe(iso(NOW + 20 * S));
    expect([CLOCK_SKEW_MS, RECEIPT_MAX_AGE_MS]).toEqual([60 * S, 30 * DAY]);
  });

  it("goes on counting news dated ahead from the moment the device first took it as due", () => {
    const early = [arrival("a", NOW + 30 * S)];
    const first = planNotifications(early, [], "me", NOW, [], { focused: false });
    expect(first.aheadIds).toEqual([`delivery:a:${iso(NOW + 30 * S)}`]);
    const firstDue = new Map(first.aheadIds.map((id) => [id, NOW]));
    expect(planNotifications(early, [], "me", NOW + 60 * S, [], { focused: false, firstDue }).batches).toHaveLength(1);
    // Without that moment, the service's instant decides and the minute ends 30 s late.
    expect(planNotifications(early, [], "me", NOW + 60 * S, [], { focused: false })).toMatchObject({
      batches: [],
      nextAt: NOW + 90 * S,
    });
  });

  it("takes its quiet time from the options", () => {
    expect(plan([arrival("a", T0)], [], T0 + 10 * S)).toEqual([]);
    expect(
      collectNotificationBatches([arrival("a", T0)], [], "me", iso(T0 + 10 * S), [], {
        focused: false,
        groupMs: 5 * S,
      }),
    ).toHaveLength(1);
    expect(GROUP_QUIET_MS).toBe(60_000);
  });
});

describe("notification texts", () => {
  const on = { enabled: true, previews: true };
  const off = { enabled: true, previews: false };

  it.each([
    [counts({ arrived: 3 }), "3 things arrived."],
    [counts({ arrived: 1, replies: 2 }), "1 thing arrived, 2 new replies."],
    [
      counts({ completed: 1, mentions: 2, handed: 1 }),
      "1 thing you sent was completed, 2 mentions, 1 thing you sent changed hands.",
    ],
    [counts({ replies: 1, handed: 2 }), "1 new reply, 2 things you sent changed hands."],
    [counts({}), null],
  ])("summariseCounts(%o) is %s", (c, words) => {
    expect(summariseCounts(c)).toBe(words);
  });

  it("previews one public item in its first 180 units, cut on a code point", () => {
    const long = `${"a".repeat(179)}😀 and more`;
    const content = notificationContent([{ body: long, visibility: "public" }], false, on, counts({ arrived: 1 }));
    expect(content).toEqual({ title: "Orvanet", body: "a".repeat(179) });
    expect(notificationContent([{ body: "short", visibility: "public" }], true, on, null)).toEqual({
      title: "Orvanet · Urgent update",
      body: "short",
    });
  });

  it.each([
    [
      "a private item",
      [{ body: "secret", visibility: "private" as const }],
      on,
      counts({ arrived: 1 }),
      "1 thing arrived.",
    ],
    [
      "previews off",
      [{ body: "work", visibility: "public" as const }],
      off,
      counts({ arrived: 1 }),
      "1 thing arrived.",
    ],
    [
      "two items",
      [
        { body: "a", visibility: "public" as const },
        { body: "b", visibility: "public" as const },
      ],
      on,
      counts({ replies: 2 }),
      "2 new replies.",
    ],
    [
      "no counts",
      [{ body: "a", visibility: "private" as const }, { body: "b" }],
      off,
      null,
      "2 updates are waiting. Open Orvanet to read.",
    ],
    [
      "zero counts",
      [{ body: "a", visibility: "private" as const }],
      off,
      counts({}),
      "1 update is waiting. Open Orvanet to read.",
    ],
  ])("never shows work text without the preview choice: %s", (_n, items, prefs, c, body) => {
    expect(notificationContent(items, false, prefs, c)?.body).toBe(body);
  });

  it("shows nothing when disabled or empty", () => {
    expect(
      notificationContent([{ body: "x" }], true, { enabled: false, previews: true }, counts({ arrived: 1 })),
    ).toBeNull();
    expect(notificationContent([], true, on, counts({ arrived: 1 }))).toBeNull();
  });

  it.each([
    [undefined, { enabled: true, previews: false }],
    [null, { enabled: true, previews: false }],
    [
      { enabled: false, previews: true },
      { enabled: false, previews: true },
    ],
    [
      { enabled: "no", previews: "yes" },
      { enabled: true, previews: false },
    ],
    [
      { enabled: 0, previews: 1 },
      { enabled: true, previews: false },
    ],
  ])("notificationPreferences(%o)", (stored, read) => {
    expect(notificationPreferences(stored)).toEqual(read);
  });
});
