// Delivery windows, cadences, quiet hours and focus hours, worked out per company-local day.
import { isRecord, type AreaCadence, type FocusHours, type QuietHours } from "./records";
import { addLocalDays, isLocalWeekend, localDate, localMinutes, localTimeToInstant, parseWindow } from "./zones";

export const HOURLY_WINDOWS: readonly string[] = [
  "08:00",
  "09:00",
  "10:00",
  "11:00",
  "12:00",
  "13:00",
  "14:00",
  "15:00",
  "16:00",
  "17:00",
  "18:00",
];

export const HOURLY_INDEX_BASE = 100;

export interface IndexedWindow {
  time: string;
  index: number;
}

/** One planned delivery; company, `localDate` and `index` identify it even on a day the clocks go back. */
export interface DeliverySlot {
  at: number;
  localDate: string;
  index: number;
}

export interface DeliveryRules {
  batchWindows: readonly string[];
  quietHours?: QuietHours | null;
  timezone: string;
}

function nextSlot(from: number, windows: readonly IndexedWindow[], tz: string): DeliverySlot {
  const valid = windows
    .map((w) => ({ ...w, minutes: parseWindow(w.time) }))
    .filter((w): w is IndexedWindow & { minutes: number } => w.minutes !== null)
    .sort((a, b) => a.minutes - b.minutes);
  if (valid.length === 0) throw new Error("A company must have at least one delivery window.");
  const first = localDate(from, tz);
  for (let offset = 0; offset <= 7; offset++) {
    // Calendar days, not 24-hour steps: a 23-hour day would otherwise be skipped.
    const date = addLocalDays(first, offset);
    for (const w of valid) {
      const at = localTimeToInstant(date, w.time, tz);
      if (at > from) return { at, localDate: date, index: w.index };
    }
  }
  throw new Error("No delivery window found within a week.");
}

/** The first of the windows strictly after `from`; the index is the window's position in the list. */
export function nextWindow(from: number, windows: readonly string[], tz: string): DeliverySlot {
  return nextSlot(
    from,
    asList(windows).map((time, index) => ({ time, index })),
    tz,
  );
}

function asList(windows: unknown): readonly string[] {
  return Array.isArray(windows) ? windows : [];
}

export function cadenceWindows(
  cadence: AreaCadence | string | null | undefined,
  batchWindows: readonly string[],
): IndexedWindow[] {
  const company = asList(batchWindows).map((time, index) => ({ time, index }));
  if (cadence === "hourly") return HOURLY_WINDOWS.map((time, i) => ({ time, index: HOURLY_INDEX_BASE + i }));
  if (cadence === "daily") {
    let earliest: IndexedWindow | null = null;
    let earliestMinutes = Infinity;
    for (const w of company) {
      const m = parseWindow(w.time);
      if (m !== null && m < earliestMinutes) {
        earliest = w;
        earliestMinutes = m;
      }
    }
    return earliest ? [earliest] : [];
  }
  return company;
}

function inPeriod(minutes: number, start: unknown, end: unknown): boolean {
  const s = parseWindow(start);
  const e = parseWindow(end);
  if (s === null || e === null || s === e) return false;
  return s < e ? minutes >= s && minutes < e : minutes >= s || minutes < e;
}

export function inQuietHours(t: number, quiet: QuietHours | null | undefined, tz: string): boolean {
  if (!quiet) return false;
  return inPeriod(localMinutes(t, tz), quiet.start, quiet.end);
}

/** The first end of the quiet hours at or after t. */
export function quietHoursEnd(t: number, quiet: QuietHours, tz: string): number {
  const first = localDate(t, tz);
  for (let offset = 0; offset <= 2; offset++) {
    const at = localTimeToInstant(addLocalDays(first, offset), quiet.end, tz);
    if (at >= t) return at;
  }
  return t;
}

const ATTEMPTS = 16;

export function nextDelivery(
  from: number,
  rules: DeliveryRules,
  cadence: AreaCadence | string = "company",
): DeliverySlot {
  const windows = cadenceWindows(cadence, rules.batchWindows);
  const quiet = rules.quietHours ?? null;
  let cursor = from;
  for (let attempt = 0; attempt < ATTEMPTS; attempt++) {
    const slot = nextSlot(cursor, windows, rules.timezone);
    if (!quiet || !inQuietHours(slot.at, quiet, rules.timezone)) return slot;
    // One ms before the end, so a window exactly at the end of quiet hours qualifies.
    cursor = quietHoursEnd(slot.at, quiet, rules.timezone) - 1;
  }
  // Every window lies in quiet hours: deliver rather than hold work for ever.
  return nextSlot(from, windows, rules.timezone);
}

export function validFocusHours(value: unknown): FocusHours | null {
  if (!isRecord(value)) return null;
  const { start, end, weekends } = value;
  if (typeof start !== "string" || typeof end !== "string" || typeof weekends !== "boolean") return null;
  if (parseWindow(start) === null || parseWindow(end) === null || start === end) return null;
  return { start, end, weekends };
}

export function inFocusHours(t: number, focus: FocusHours | null | undefined, tz: string): boolean {
  if (!focus) return false;
  if (focus.weekends === true && isLocalWeekend(t, tz)) return true;
  return inPeriod(localMinutes(t, tz), focus.start, focus.end);
}
