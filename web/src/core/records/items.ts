// Item helpers through which reply drafts and due choices reach the state store.
import { addLocalDays, isRecord, localDate } from "@orvanet/shared";
import { accountKey } from "./accounts";

/** The Box's due choice: inferred, a named day, or "on:" and a calendar date. */
export type DueChoice = "auto" | "today" | "tomorrow" | "week" | "nextweek" | `on:${string}`;

/** The key of a person's unsent reply to one item. */
export function replyDraftKey(companyId: string, personId: string, itemId: string): string {
  return `${accountKey(companyId, personId)}:${itemId}`;
}

export interface ReplyQuote {
  eventId: string;
  authorName: string;
  text: string;
}

/** A mention inside a reply body: `text` is the body from `start` to `end` and begins with "@". */
export interface Mention {
  personId: string;
  start: number;
  end: number;
  text: string;
}

/** A new reply quote when the value carries the three texts, else null. */
export function validReplyQuote(value: unknown): ReplyQuote | null {
  if (!isRecord(value)) return null;
  const { eventId, authorName, text } = value;
  if (typeof eventId !== "string" || typeof authorName !== "string" || typeof text !== "string") return null;
  return { eventId, authorName, text };
}

/** The mentions that still match the body exactly; anything that is not a list counts as empty. */
export function intactMentions(body: string, mentions: unknown): Mention[] {
  if (!Array.isArray(mentions)) return [];
  const out: Mention[] = [];
  for (const raw of mentions) {
    if (!isRecord(raw)) continue;
    const { personId, start, end, text } = raw;
    if (typeof personId !== "string" || typeof text !== "string") continue;
    if (!Number.isInteger(start) || !Number.isInteger(end)) continue;
    const from = start as number;
    const to = end as number;
    if (from < 0 || to <= from || !text.startsWith("@")) continue;
    if (body.slice(from, to) !== text) continue;
    out.push({ personId, start: from, end: to, text });
  }
  return out;
}

/**
 * Carries mentions across an edit: those before the changed span stay, those after it
 * shift by the change in length, those touching it are dropped.
 */
export function reconcileMentions(oldBody: string, newBody: string, oldMentions: unknown): Mention[] {
  if (!Array.isArray(oldMentions)) return [];
  const limit = Math.min(oldBody.length, newBody.length);
  let prefix = 0;
  while (prefix < limit && oldBody.charCodeAt(prefix) === newBody.charCodeAt(prefix)) prefix++;
  let suffix = 0;
  while (
    suffix < limit - prefix &&
    oldBody.charCodeAt(oldBody.length - 1 - suffix) === newBody.charCodeAt(newBody.length - 1 - suffix)
  ) {
    suffix++;
  }
  const suffixStart = oldBody.length - suffix;
  const shift = newBody.length - oldBody.length;
  const moved: unknown[] = [];
  for (const raw of oldMentions) {
    if (!isRecord(raw)) continue;
    const m = raw as unknown as Mention;
    if (typeof m.end === "number" && m.end <= prefix) moved.push(m);
    else if (typeof m.start === "number" && m.start >= suffixStart)
      moved.push({ ...m, start: m.start + shift, end: m.end + shift });
  }
  return intactMentions(newBody, moved);
}

const DATE_PATTERN = /^\d{4}-\d{2}-\d{2}$/;

function weekday(date: string): number {
  const [y, m, d] = date.split("-").map(Number) as [number, number, number];
  return new Date(Date.UTC(y, m - 1, d)).getUTCDay();
}

function realDate(date: string): boolean {
  if (!DATE_PATTERN.test(date)) return false;
  try {
    return addLocalDays(date, 0) === date;
  } catch {
    return false;
  }
}

/**
 * The company-local calendar day a due choice names, or null for "auto" and for
 * anything that is not a valid choice. `week` is this Friday (the coming one at a weekend).
 */
export function dueDay(choice: unknown, now: number, timezone: string): string | null {
  if (typeof choice !== "string") return null;
  if (choice.startsWith("on:")) {
    const date = choice.slice(3);
    return realDate(date) ? date : null;
  }
  const today = localDate(now, timezone);
  switch (choice) {
    case "today":
      return today;
    case "tomorrow":
      return addLocalDays(today, 1);
    case "week":
    case "nextweek": {
      const day = weekday(today);
      const toFriday = day === 6 ? 6 : 5 - day;
      return addLocalDays(today, toFriday + (choice === "nextweek" ? 7 : 0));
    }
    default:
      return null;
  }
}
