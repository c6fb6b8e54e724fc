import { describe, expect, it } from "vitest";
import {
  actualDueAt,
  addWorkingDays,
  buildQueue,
  compareActualDue,
  daysLate,
  formatInstant,
  inferDueAt,
  isDueToday,
  isOverdue,
  localDate,
  localTimeToInstant,
  nudgeAt,
  orderQueue,
  parseWindow,
  zoneOffsetMs,
} from "../src/index";
import type { Item, ItemType } from "../src/index";
import { item } from "./fixtures";

const STHLM = "Europe/Stockholm";
const local = (date: string, clock: string, tz = STHLM) => localTimeToInstant(date, clock, tz);
const iso = (date: string, clock: string) => formatInstant(local(date, clock));

describe("time-zone helpers", () => {
  it.each([
    ["00:00", 0],
    ["23:59", 1439],
    ["09:05", 545],
    ["9:00", null],
    ["24:00", null],
    ["12:60", null],
    [" 09:00", null],
    ["09:00 ", null],
    ["0900", null],
  ])("parseWindow(%j) is %j", (text, minutes) => {
    expect(parseWindow(text)).toBe(minutes);
  });

  it.each([
    // date, clock, zone, local reading expected, UTC instant
    ["2026-03-29", "02:30", STHLM, "03:30 summer time", "2026-03-29T01:30:00.000Z"],
    ["2026-03-08", "02:30", "US/Eastern", "01:30 standard time", "2026-03-08T06:30:00.000Z"],
    ["2026-10-25", "02:30", STHLM, "the second 02:30", "2026-10-25T01:30:00.000Z"],
    ["2026-11-01", "01:30", "US/Eastern", "the first 01:30", "2026-11-01T05:30:00.000Z"],
    ["2026-07-01", "17:00", STHLM, "an ordinary summer day", "2026-07-01T15:00:00.000Z"],
    ["2026-01-15", "00:00", "Asia/Tokyo", "a zone without clock changes", "2026-01-14T15:00:00.000Z"],
  ])("localTimeToInstant %s %s in %s gives %s", (date, clock, tz, _reading, out) => {
    expect(formatInstant(localTimeToInstant(date, clock, tz))).toBe(out);
  });

  it("fails on a malformed clock time or a date that does not exist", () => {
    expect(() => local("2026-10-20", "9:00")).toThrow(new Error("Bad window: 9:00"));
    expect(() => local("2026-02-30", "09:00")).toThrow(/^Bad date: 2026-02-30$/);
    expect(() => local("20261020", "09:00")).toThrow(/Bad date/);
  });

  it("reads offsets and local dates at whole seconds", () => {
    expect(zoneOffsetMs(Date.parse("2026-07-01T00:00:00.999Z"), STHLM)).toBe(2 * 3_600_000);
    expect(zoneOffsetMs(Date.parse("2026-01-01T00:00:00Z"), STHLM)).toBe(3_600_000);
    expect(zoneOffsetMs(Date.parse("2026-01-01T00:00:00Z"), "Asia/Kolkata")).toBe(5.5 * 3_600_000);
    expect(localDate(Date.parse("2026-10-19T22:30:00Z"), STHLM)).toBe("2026-10-20");
    expect(localDate(Date.parse("2026-10-19T22:30:00Z"), "UTC")).toBe("2026-10-19");
  });

  it("falls back to the default zone for a zone the platform does not know", () => {
    const t = Date.parse("2026-10-19T22:30:00Z");
    expect(localDate(t, "Mars/Olympus")).toBe("2026-10-20");
    expect(localDate(t, undefined as unknown as string)).toBe("2026-10-20");
    expect(() => orderQueue([item()], "2026-10-20T08:00:00Z", "Mars/Olympus")).not.toThrow();
  });
});

describe("due dates", () => {
  it.each<[ItemType, string, string, string]>([
    ["request", "2026-10-16", "10:00", "2026-10-21"], // Friday -> Wednesday
    ["question", "2026-10-16", "18:00", "2026-10-19"], // Friday evening -> Monday
    ["fyi", "2026-10-19", "09:00", "2026-10-28"], // across the change to standard time
    ["request", "2026-10-17", "12:00", "2026-10-21"], // Saturday
    ["decision", "2026-10-18", "23:59", "2026-10-21"], // Sunday
    ["question", "2026-10-19", "23:30", "2026-10-20"], // Monday night: less than a day later
  ])("a %s created %s %s is due %s 17:00 local", (type, date, clock, due) => {
    expect(formatInstant(inferDueAt(type, local(date, clock), STHLM))).toBe(iso(due, "17:00"));
  });

  it("counts calendar dates, not 24-hour steps, around a spring change", () => {
    // Jerusalem moves its clocks on Friday 2026-03-27 at 02:00: a 23-hour Friday.
    const tz = "Asia/Jerusalem";
    const thursdayNight = localTimeToInstant("2026-03-26", "23:30", tz);
    expect(formatInstant(inferDueAt("question", thursdayNight, tz))).toBe("2026-03-27T14:00:00.000Z");
    // In Stockholm: Saturday 23:30 before the change, two working days on is Tuesday.
    expect(formatInstant(addWorkingDays(local("2026-03-28", "23:30"), 2, STHLM))).toBe(iso("2026-03-31", "17:00"));
  });

  it("with no working days lands on the same date", () => {
    expect(addWorkingDays(local("2026-10-17", "20:00"), 0, STHLM)).toBe(local("2026-10-17", "17:00"));
  });

  it("nudges half-way, rounded down", () => {
    expect(nudgeAt(1000, 2001)).toBe(1500);
    expect(nudgeAt(0, 86_400_000)).toBe(43_200_000);
  });

  it("treats only a readable chosen date as a deadline", () => {
    expect(actualDueAt(item({ dueIsInferred: false }))).toBe("2026-10-23T15:00:00.000Z");
    expect(actualDueAt(item({ dueIsInferred: true }))).toBeNull();
    expect(actualDueAt(item({ dueIsInferred: false, dueAt: "Friday" }))).toBeNull();
    expect(actualDueAt(item({ dueIsInferred: false, dueAt: "2026-02-30T17:00:00Z" }))).toBeNull();
  });

  const dated = (dueAt: string) => item({ dueIsInferred: false, dueAt });
  it("compares actual deadlines: dated first, undated tie", () => {
    expect(compareActualDue(dated("2030-01-01T00:00:00Z"), item())).toBeLessThan(0);
    expect(compareActualDue(item(), dated("2030-01-01T00:00:00Z"))).toBeGreaterThan(0);
    expect(compareActualDue(item(), item({ dueAt: "2020-01-01T00:00:00Z" }))).toBe(0);
    expect(compareActualDue(dated("2026-01-01T00:00:00Z"), dated("2026-01-02T00:00:00Z"))).toBeLessThan(0);
  });

  it.each([
    // dueAt, inferred, now, overdue, due today, days late
    ["2026-10-20T06:00:00.000Z", false, "2026-10-20T08:00:00.000Z", true, true, 0],
    ["2026-10-20T15:00:00.000Z", false, "2026-10-20T08:00:00.000Z", false, true, 0],
    ["2026-10-19T21:59:00.000Z", false, "2026-10-20T08:00:00.000Z", true, false, 0], // 23:59 local yesterday
    ["2026-10-17T08:00:00.000Z", false, "2026-10-20T08:00:00.000Z", true, false, 3],
    ["2026-10-17T08:00:01.000Z", false, "2026-10-20T08:00:00.000Z", true, false, 2],
    ["2026-10-01T08:00:00.000Z", true, "2026-10-20T08:00:00.000Z", false, false, 0], // inferred, in the past
    ["2026-10-20T08:00:00.000Z", false, "2026-10-20T08:00:00.000Z", false, true, 0],
  ] as const)("due %s (inferred %s) at %s", (dueAt, dueIsInferred, now, overdue, today, late) => {
    const it_ = item({ dueAt, dueIsInferred });
    expect(isOverdue(it_, now)).toBe(overdue);
    expect(isDueToday(it_, now, STHLM)).toBe(today);
    expect(daysLate(it_, now)).toBe(late);
  });
});

describe("orderQueue", () => {
  const NOW = "2026-10-20T08:00:00.000Z"; // 10:00 local, Tuesday
  const ids = (list: Item[]) => list.map((i) => i.id);
  const order = (a: Partial<Item>, b: Partial<Item>, pinned?: Set<string>, manual?: string[]) =>
    ids(orderQueue([item({ id: "B", ...b }), item({ id: "A", ...a })], NOW, STHLM, pinned, manual));

  const overdue = { dueIsInferred: false, dueAt: "2026-10-19T08:00:00.000Z" };
  const today = { dueIsInferred: false, dueAt: "2026-10-20T15:00:00.000Z" };
  const later = { dueIsInferred: false, dueAt: "2026-12-24T15:00:00.000Z" };

  // A must come first in each pair; B is listed first so the list order never decides.
  it.each<[string, Partial<Item>, Partial<Item>, Set<string>?, string[]?]>([
    ["pinned before unpinned, whatever the rest", {}, { ...overdue, urgent: true }, new Set(["A"])],
    ["arranged order before rank", {}, overdue, undefined, ["A", "B"]],
    ["an arranged item before one not arranged", {}, overdue, undefined, ["A"]],
    ["overdue before urgent", overdue, { urgent: true }],
    [
      "urgent and overdue ranks as overdue",
      { ...overdue, urgent: true, priority: "low" },
      { urgent: true, priority: "high" },
    ],
    ["urgent before due today", { urgent: true }, today],
    [
      "urgent and due today ranks as urgent",
      { ...today, urgent: true, priority: "low" },
      { ...today, priority: "high" },
    ],
    ["due today before the rest", today, { priority: "high" }],
    ["high before normal", { priority: "high" }, {}],
    ["an absent priority is normal", {}, { priority: "low" }],
    ["dated before undated even when far away", later, { createdAt: "2020-01-01T00:00:00.000Z" }],
    ["inferred dates never count", { createdAt: "2026-10-01T00:00:00.000Z" }, { dueAt: "2026-10-01T00:00:00.000Z" }],
    ["most overdue first", overdue, { ...overdue, dueAt: "2026-10-19T09:00:00.000Z" }],
    ["older first", { createdAt: "2026-10-01T00:00:00.000Z" }, { createdAt: "2026-10-02T00:00:00.000Z" }],
    ["a readable creation time before an unreadable one", {}, { createdAt: "soon" }],
    ["id by code units last", { id: "A" }, {}],
  ])("%s", (_name, a, b, pinned, manual) => {
    expect(order(a, b, pinned, manual)).toEqual(["A", "B"]);
  });

  it("orders ids by code units, not the locale", () => {
    const list = ["i_b", "i_B", "i_a", "i_Z"].map((id) => item({ id }));
    expect(ids(orderQueue(list, NOW, STHLM))).toEqual(["i_B", "i_Z", "i_a", "i_b"]);
  });

  it("gives one total order whatever the input order when creation times do not parse", () => {
    const list = [
      item({ id: "x1", createdAt: "bad" }),
      item({ id: "x2", createdAt: "2026-10-02T00:00:00.000Z" }),
      item({ id: "x3", createdAt: "2026-10-01T00:00:00.000Z" }),
      item({ id: "x0", createdAt: "" }),
    ];
    const expected = ["x3", "x2", "x0", "x1"];
    for (let k = 0; k < list.length; k++) {
      const rotated = [...list.slice(k), ...list.slice(0, k)];
      expect(ids(orderQueue(rotated, NOW, STHLM))).toEqual(expected);
      expect(ids(orderQueue([...rotated].reverse(), NOW, STHLM))).toEqual(expected);
    }
  });

  it("returns a new list and leaves the given one alone", () => {
    const list = [item({ id: "b" }), item({ id: "a" })];
    const out = orderQueue(list, NOW, STHLM);
    expect(out).not.toBe(list);
    expect(ids(list)).toEqual(["b", "a"]);
  });
});

describe("buildQueue", () => {
  const NOW = "2026-10-20T08:00:00.000Z";
  const all = [
    item({ id: "own-open", ownerId: "me" }),
    item({ id: "own-snoozed-late", ownerId: "me", state: "snoozed", snoozedUntil: "2026-10-22T08:00:00.000Z" }),
    item({ id: "own-snoozed-soon", ownerId: "me", state: "snoozed", snoozedUntil: "2026-10-21T08:00:00.000Z" }),
    item({
      id: "own-snoozed-unset",
      ownerId: "me",
      state: "snoozed",
      snoozedUntil: null,
      createdAt: "2026-10-21T12:00:00.000Z",
    }),
    item({ id: "own-done", ownerId: "me", state: "done" }),
    item({ id: "shared", ownerId: null, eligibleOwnerIds: ["me", "x"], senderId: "s2" }),
    item({ id: "shared-other", ownerId: null, eligibleOwnerIds: ["x"] }),
    item({ id: "shared-no-list", ownerId: null, eligibleOwnerIds: undefined }),
    item({ id: "held-mine", senderId: "me", ownerId: null, state: "needs_routing", areaId: null }),
    item({ id: "clarifying-mine", senderId: "me", ownerId: null, state: "clarifying" }),
    item({ id: "held-other", ownerId: null, state: "needs_routing" }),
    item({ id: "self-sent", senderId: "me", ownerId: "me", urgent: true }),
    item({ id: "sent-owned", senderId: "me", ownerId: "x", dueIsInferred: false, dueAt: "2026-10-19T08:00:00.000Z" }),
    item({ id: "sent-shared", senderId: "me", ownerId: null, eligibleOwnerIds: ["x"] }),
    item({ id: "sent-scheduled", senderId: "me", ownerId: null, state: "scheduled" }),
    item({ id: "sent-done", senderId: "me", ownerId: "x", state: "done" }),
    item({ id: "other-queue", ownerId: "x" }),
  ];
  const q = buildQueue(all, "me", NOW, STHLM);

  it("puts the person's awake work in queue order", () => {
    // urgent first; the rest tie down to the id
    expect(q.items.map((i) => i.id)).toEqual(["self-sent", "clarifying-mine", "held-mine", "own-open", "shared"]);
  });

  it("lists snoozed work by return time, falling back to creation time", () => {
    expect(q.snoozed.map((i) => i.id)).toEqual(["own-snoozed-soon", "own-snoozed-unset", "own-snoozed-late"]);
  });

  it("lists sent work in others' hands and counts the overdue", () => {
    expect(q.sent.map((i) => i.id)).toEqual(["sent-owned", "sent-shared", "sent-scheduled"]);
    expect(q.sentOverdue).toBe(1);
  });

  it("shows shared unclaimed work to every eligible owner and its sender", () => {
    const shared = [item({ id: "s", senderId: "me", ownerId: null, eligibleOwnerIds: ["x", "y"] })];
    for (const person of ["x", "y"])
      expect(buildQueue(shared, person, NOW, STHLM).items.map((i) => i.id)).toEqual(["s"]);
    expect(buildQueue(shared, "me", NOW, STHLM).sent.map((i) => i.id)).toEqual(["s"]);
    expect(buildQueue(shared, "me", NOW, STHLM).items).toEqual([]);
  });
});
