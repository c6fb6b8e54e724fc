// Company-local time: wall-clock readings from the platform's IANA data, one cached formatter per zone.
import { addDays, formatLocalDate, parseLocalDate, utcFromFields, weekdayOf, type CivilDate } from "./calendar";

/** The zone used when a company's zone is unknown to the platform (also the state's default). */
export const DEFAULT_TIMEZONE = "Europe/Stockholm";

const CLOCK_TIME = /^([01]\d|2[0-3]):([0-5]\d)$/;

/** Minutes since midnight of an "hh:mm" clock time from 00:00 to 23:59, or null. */
export function parseWindow(text: unknown): number | null {
  if (typeof text !== "string") return null;
  const m = CLOCK_TIME.exec(text);
  return m ? Number(m[1]) * 60 + Number(m[2]) : null;
}

const formatters = new Map<string, Intl.DateTimeFormat>();

function makeFormatter(tz: string): Intl.DateTimeFormat {
  return new Intl.DateTimeFormat("en-US", {
    timeZone: tz,
    hourCycle: "h23",
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
  });
}

// An unknown zone name makes Intl throw; a settings record from another device or an older
// tz edition must not take the queue down with it, so it reads as the default zone.
function formatterFor(tz: string): Intl.DateTimeFormat {
  // Without a zone name Intl would use the machine's zone, which is not the company's.
  if (typeof tz !== "string") tz = DEFAULT_TIMEZONE;
  let f = formatters.get(tz);
  if (!f) {
    try {
      f = makeFormatter(tz);
    } catch {
      f = formatters.get(DEFAULT_TIMEZONE) ?? makeFormatter(DEFAULT_TIMEZONE);
      formatters.set(DEFAULT_TIMEZONE, f);
    }
    formatters.set(tz, f);
  }
  return f;
}

interface WallClock extends CivilDate {
  hour: number;
  minute: number;
  second: number;
}

/** The zone's wall-clock reading of instant t (milliseconds dropped; years of the common era). Throws RangeError on a non-finite t. */
function wallClock(t: number, tz: string): WallClock {
  const parts = formatterFor(tz).formatToParts(t);
  const out: WallClock = { year: 0, month: 0, day: 0, hour: 0, minute: 0, second: 0 };
  for (const p of parts) {
    switch (p.type) {
      case "year":
        out.year = Number(p.value);
        break;
      case "month":
        out.month = Number(p.value);
        break;
      case "day":
        out.day = Number(p.value);
        break;
      case "hour":
        out.hour = Number(p.value) % 24;
        break;
      case "minute":
        out.minute = Number(p.value);
        break;
      case "second":
        out.second = Number(p.value);
        break;
    }
  }
  return out;
}

/** Milliseconds the zone is ahead of UTC at instant t. */
export function zoneOffsetMs(t: number, tz: string): number {
  const w = wallClock(t, tz);
  // The reading has whole seconds, so t is compared at whole seconds too.
  const whole = t - (((t % 1000) + 1000) % 1000);
  return utcFromFields(w.year, w.month, w.day, w.hour, w.minute, w.second) - whole;
}

/** The zone's calendar date at instant t, as "YYYY-MM-DD". */
export function localDate(t: number, tz: string): string {
  return formatLocalDate(wallClock(t, tz));
}

/** Minutes since local midnight at instant t. */
export function localMinutes(t: number, tz: string): number {
  const w = wallClock(t, tz);
  return w.hour * 60 + w.minute;
}

/** True when instant t falls on a Saturday or Sunday in the zone. */
export function isLocalWeekend(t: number, tz: string): boolean {
  const day = weekdayOf(wallClock(t, tz));
  return day === 0 || day === 6;
}

/** The calendar date n days after a "YYYY-MM-DD" date. Throws on a date that does not exist. */
export function addLocalDays(date: string, n: number): string {
  const d = parseLocalDate(date);
  if (!d) throw new Error("Bad date: " + date);
  return formatLocalDate(addDays(d, n));
}

/**
 * The instant at which the zone's wall clock shows `clock` on `date`. A time skipped by a clock
 * change lands after the gap; a time that occurs twice resolves as the two correction passes give.
 */
export function localTimeToInstant(date: string, clock: string, tz: string): number {
  const minutes = parseWindow(clock);
  if (minutes === null) throw new Error("Bad window: " + clock);
  const d = parseLocalDate(date);
  if (!d) throw new Error("Bad date: " + date);
  const base = utcFromFields(d.year, d.month, d.day, Math.floor(minutes / 60), minutes % 60);
  let guess = base;
  for (let pass = 0; pass < 2; pass++) {
    const corrected = base - zoneOffsetMs(guess, tz);
    if (corrected === guess) break;
    guess = corrected;
  }
  return guess;
}
