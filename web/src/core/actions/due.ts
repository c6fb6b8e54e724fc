// The Box's due choice as an instant: 17:00 company-local on the day the choice names.
import { END_OF_DAY, formatInstant, localTimeToInstant, parseInstant } from "@orvanet/shared";
import { dueDay, type DueChoice } from "../records/items";

/**
 * The chosen due instant as ISO text, or null for `auto` and anything that names no day. Goes through the
 * same two-pass local-time conversion as inferred dates, so a day next to a clock change keeps 17:00.
 */
export function explicitDue(choice: DueChoice | string, now: string, timezone: string): string | null {
  const t = parseInstant(now);
  if (t === null) return null;
  const day = dueDay(choice, t, timezone);
  if (day === null) return null;
  return formatInstant(localTimeToInstant(day, END_OF_DAY, timezone));
}

/** Whether a chosen due instant is still ahead: the one rule for a new request and for a changed date. */
export function dueIsAhead(dueAt: string, now: string): boolean {
  const due = parseInstant(dueAt);
  const t = parseInstant(now);
  return due !== null && t !== null && due > t;
}
