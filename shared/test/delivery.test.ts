import { describe, expect, it } from "vitest";
import {
  cadenceWindows,
  HOURLY_WINDOWS,
  inFocusHours,
  inQuietHours,
  localTimeToInstant,
  nextDelivery,
  nextWindow,
  quietHoursEnd,
  validFocusHours,
} from "../src/index";
import type { DeliverySlot } from "../src/index";

const TZ = "Europe/Stockholm";
const local = (date: string, clock: string) => localTimeToInstant(date, clock, TZ);
const slot = (date: string, clock: string, index: number): DeliverySlot => ({
  at: local(date, clock),
  localDate: date,
  index,
});

describe("nextWindow", () => {
  it.each([
    ["10:00", "2026-10-20", "13:00", 0],
    ["14:00", "2026-10-21", "09:00", 1],
    ["13:00", "2026-10-21", "09:00", 1], // a window exactly at `from` is skipped
    ["08:59", "2026-10-20", "09:00", 1],
  ])("from %s local gives %s %s", (from, date, clock, index) => {
    expect(nextWindow(local("2026-10-20", from), ["13:00", "09:00"], TZ)).toEqual(slot(date, clock, index));
  });

  it("drops malformed windows and keeps list order for equal times", () => {
    expect(nextWindow(local("2026-10-20", "10:00"), ["9:00", "13:00", "25:00", "13:00"], TZ)).toEqual(
      slot("2026-10-20", "13:00", 1),
    );
  });

  it("does not skip the short day of the spring change", () => {
    expect(nextWindow(local("2026-03-28", "23:30"), ["09:00"], TZ)).toEqual(slot("2026-03-29", "09:00", 0));
  });

  it("fails without a valid window", () => {
    const from = local("2026-10-20", "10:00");
    expect(() => nextWindow(from, ["9:00", "24:00", ""], TZ)).toThrow(
      new Error("A company must have at least one delivery window."),
    );
    expect(() => nextWindow(from, [], TZ)).toThrow("A company must have at least one delivery window.");
  });

  it.each([
    ["spring", "2026-03-24", "2026-04-03", "2026-03-29"],
    ["autumn", "2026-10-20", "2026-10-30", "2026-10-25"],
  ])("walks across the %s clock change with every (date, window) once", (_season, start, end, changeDay) => {
    const windows = ["16:30", "02:30", "09:00", "13:00"];
    const seen: DeliverySlot[] = [];
    const stop = local(end, "00:00");
    for (let from = local(start, "00:00"); ;) {
      const s = nextWindow(from, windows, TZ);
      expect(s.at).toBeGreaterThan(from);
      if (s.at >= stop) break;
      seen.push(s);
      from = s.at;
    }
    const keys = seen.map((s) => `${s.localDate}#${s.index}`);
    expect(new Set(keys).size).toBe(keys.length);
    expect(keys.length).toBe(10 * windows.length);
    const day = seen.filter((s) => s.localDate === changeDay);
    expect(day.map((s) => s.index)).toEqual([1, 2, 3, 0]);
    for (const s of day) expect(s.at).toBe(local(changeDay, windows[s.index]!));
  });
});

describe("cadenceWindows", () => {
  it("gives the eleven hourly windows with their own indexes", () => {
    const hourly = cadenceWindows("hourly", ["09:00"]);
    expect(hourly).toHaveLength(11);
    expect(hourly[0]).toEqual({ time: "08:00", index: 100 });
    expect(hourly[10]).toEqual({ time: "18:00", index: 110 });
    expect(hourly.map((w) => w.time)).toEqual(HOURLY_WINDOWS);
  });

  it.each([
    ["daily", ["16:30", "09:00", "13:00"], [{ time: "09:00", index: 1 }]],
    ["daily", ["9:00", "bad"], []],
    [
      "company",
      ["16:30", "bad"],
      [
        { time: "16:30", index: 0 },
        { time: "bad", index: 1 },
      ],
    ],
    ["weekly", ["13:00"], [{ time: "13:00", index: 0 }]],
  ])("%s of %j", (cadence, windows, out) => {
    expect(cadenceWindows(cadence, windows)).toEqual(out);
  });
});

describe("quiet hours", () => {
  const night = { start: "22:00", end: "07:00" };
  it.each([
    [night, "23:00", true],
    [night, "06:59", true],
    [night, "22:00", true],
    [night, "07:00", false],
    [night, "21:59", false],
    [{ start: "12:00", end: "17:00" }, "16:59", true],
    [{ start: "12:00", end: "17:00" }, "17:00", false],
    [{ start: "09:00", end: "09:00" }, "09:00", false],
    [{ start: "9:00", end: "17:00" }, "12:00", false],
    [null, "12:00", false],
  ])("%j at %s: %s", (quiet, clock, quietNow) => {
    expect(inQuietHours(local("2026-10-20", clock), quiet, TZ)).toBe(quietNow);
  });

  it("ends at the first end time not before t", () => {
    expect(quietHoursEnd(local("2026-10-20", "23:00"), night, TZ)).toBe(local("2026-10-21", "07:00"));
    expect(quietHoursEnd(local("2026-10-20", "06:00"), night, TZ)).toBe(local("2026-10-20", "07:00"));
    expect(quietHoursEnd(local("2026-10-20", "07:00"), night, TZ)).toBe(local("2026-10-20", "07:00"));
    // nights of 25 and 23 hours
    expect(quietHoursEnd(local("2026-03-28", "23:30"), night, TZ)).toBe(local("2026-03-29", "07:00"));
    expect(quietHoursEnd(local("2026-10-24", "23:00"), night, TZ)).toBe(local("2026-10-25", "07:00"));
  });
});

describe("nextDelivery", () => {
  const rules = (quietHours: { start: string; end: string } | null, batchWindows = ["09:00", "13:00", "16:30"]) => ({
    batchWindows,
    quietHours,
    timezone: TZ,
  });
  const from = local("2026-10-20", "10:00");

  it("plans over midnight quiet hours", () => {
    const night = rules({ start: "22:00", end: "11:00" }, ["06:00", "23:00", "12:00"]);
    expect(nextDelivery(local("2026-10-20", "12:30"), night)).toEqual(slot("2026-10-21", "12:00", 2));
  });

  it.each([
    ["no quiet hours", rules(null), "company", slot("2026-10-20", "13:00", 1)],
    ["quiet 12:00-17:00", rules({ start: "12:00", end: "17:00" }), "company", slot("2026-10-21", "09:00", 0)],
    [
      "quiet 12:00-16:30: a window at the end qualifies",
      rules({ start: "12:00", end: "16:30" }),
      "company",
      slot("2026-10-20", "16:30", 2),
    ],
    ["daily", rules(null, ["16:30", "09:00", "13:00"]), "daily", slot("2026-10-21", "09:00", 1)],
    ["hourly", rules(null), "hourly", slot("2026-10-20", "11:00", 103)],
    ["hourly around quiet hours", rules({ start: "10:30", end: "17:00" }), "hourly", slot("2026-10-20", "17:00", 109)],
    [
      "every window quiet: quiet hours yield",
      rules({ start: "08:00", end: "20:00" }),
      "company",
      slot("2026-10-20", "13:00", 1),
    ],
  ])("%s", (_name, r, cadence, expected) => {
    expect(nextDelivery(from, r, cadence)).toEqual(expected);
  });

  it("uses the company cadence by default and fails without windows", () => {
    expect(nextDelivery(from, rules(null))).toEqual(slot("2026-10-20", "13:00", 1));
    expect(() => nextDelivery(from, rules(null, ["x"]))).toThrow("A company must have at least one delivery window.");
    expect(() => nextDelivery(from, rules(null, []), "daily")).toThrow(
      "A company must have at least one delivery window.",
    );
  });
});

describe("focus hours", () => {
  it.each([
    [
      { start: "18:00", end: "08:00", weekends: true, extra: 1 },
      { start: "18:00", end: "08:00", weekends: true },
    ],
    [{ start: "09:00", end: "09:00", weekends: false }, null],
    [{ start: "9:00", end: "17:00", weekends: false }, null],
    [{ start: "09:00", end: "17:00" }, null],
    [{ start: "09:00", end: "17:00", weekends: "yes" }, null],
    [{ start: 900, end: "17:00", weekends: false }, null],
    [null, null],
    ["09:00-17:00", null],
  ])("validFocusHours(%j)", (value, out) => {
    expect(validFocusHours(value)).toEqual(out);
  });

  const evenings = { start: "18:00", end: "08:00", weekends: true };
  it.each([
    ["Saturday noon", "2026-10-24", "12:00", evenings, true],
    ["Sunday noon", "2026-10-25", "12:00", evenings, true],
    ["Friday 17:59", "2026-10-23", "17:59", evenings, false],
    ["Friday 18:00", "2026-10-23", "18:00", evenings, true],
    ["Monday 07:59", "2026-10-26", "07:59", evenings, true],
    ["Monday 08:00", "2026-10-26", "08:00", evenings, false],
    ["Saturday noon without weekends", "2026-10-24", "12:00", { ...evenings, weekends: false }, false],
    ["no focus hours", "2026-10-24", "12:00", null, false],
  ])("%s", (_name, date, clock, focus, inside) => {
    expect(inFocusHours(local(date, clock), focus, TZ)).toBe(inside);
  });
});
