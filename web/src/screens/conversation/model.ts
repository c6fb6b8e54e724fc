// Pure rules of the item page: who it may go to, which subjects "Not mine" offers, how each own reply stands,
// snooze choices in the company's zone, file names safe to save and the page's time formatting.
import {
  addLocalDays,
  areaOwners,
  canReadArea,
  localDate,
  localeOf,
  localTimeToInstant,
  parseInstant,
  zoneOffsetMs,
  type Area,
  type Item,
  type ItemEvent,
  type Person,
} from "@orvanet/shared";
import type { PendingOp, ReplyDelivery } from "../../core/state";
import { copy } from "../../copy";

const active = (p: Person | undefined): p is Person => p !== undefined && p.deactivatedAt == null;

/** The people the item may be given to: its subject's active owners who may read the subject, without me. */
export function giveCandidates(item: Item, area: Area | undefined, people: readonly Person[], meId: string): Person[] {
  if (!area) return [];
  const byId = new Map(people.map((p) => [p.id, p]));
  const out: Person[] = [];
  for (const id of areaOwners(area)) {
    const person = byId.get(id);
    if (!active(person) || person.id === meId || person.id === item.ownerId) continue;
    if (!canReadArea(area, person)) continue;
    out.push(person);
  }
  return out;
}

/** The live subjects "Not mine" offers: not the item's own, with an active owner other than me. */
export function notMineSubjects(item: Item, areas: readonly Area[], people: readonly Person[], meId: string): Area[] {
  const byId = new Map(people.map((p) => [p.id, p]));
  return areas.filter(
    (a) =>
      a.archivedAt == null && a.id !== item.areaId && areaOwners(a).some((id) => id !== meId && active(byId.get(id))),
  );
}

/** A subject's path through its parents, for lists that show every subject. */
export function subjectPath(area: Area, tree: readonly Area[]): string {
  const byId = new Map(tree.map((a) => [a.id, a]));
  const names: string[] = [area.name];
  const seen = new Set([area.id]);
  let parent = area.parentId ?? null;
  while (parent && !seen.has(parent)) {
    const next = byId.get(parent);
    if (!next) break;
    seen.add(next.id);
    names.unshift(next.name);
    parent = next.parentId ?? null;
  }
  return names.join(" / ");
}

export type ReplyStatus = "sending" | "failed" | "sent" | "delivered" | "read";

/** How one of my replies stands: not yet with the service, failed, or sent and then delivered or read. */
export function replyStatus(
  event: ItemEvent,
  pending: readonly PendingOp[],
  delivery: ReplyDelivery | undefined,
): ReplyStatus {
  const op = pending.find((o) => o.localEventId === event.id && o.kind === "reply");
  if (op) return op.error !== undefined ? "failed" : "sending";
  const receipt = delivery?.receipts.find((r) => r.replyEventId === event.id);
  if (receipt?.readAt) return "read";
  if (receipt?.deliveredAt) return "delivered";
  return "sent";
}

/** Other people's confirmed replies on this item that I have not asked to mark read yet. */
export function unreadConfirmedReplies(
  events: readonly ItemEvent[],
  meId: string,
  delivery: ReplyDelivery | undefined,
  account: string,
): string[] {
  if (!delivery || delivery.account !== account) return [];
  const confirmed = new Set(delivery.confirmedIds);
  const asked = new Set([...delivery.readRequests, ...delivery.readIds]);
  return events
    .filter((e) => e.kind === "reply" && e.actorId !== meId && confirmed.has(e.id) && !asked.has(e.id))
    .map((e) => e.id);
}

export interface SnoozeChoice {
  key: "later" | "tomorrow" | "nextweek";
  until: string;
}

/** The ready-made snooze times: three hours from now, tomorrow at 09:00 and next Monday at 09:00, company time. */
export function snoozeChoices(now: string, timezone: string): SnoozeChoice[] {
  const t = parseInstant(now);
  if (t === null) return [];
  try {
    const today = localDate(t, timezone);
    const weekday = new Date(`${today}T00:00:00Z`).getUTCDay();
    const toMonday = (8 - weekday) % 7 || 7;
    return [
      { key: "later", until: new Date(t + 3 * 3_600_000).toISOString() },
      { key: "tomorrow", until: new Date(localTimeToInstant(addLocalDays(today, 1), "09:00", timezone)).toISOString() },
      {
        key: "nextweek",
        until: new Date(localTimeToInstant(addLocalDays(today, toMonday), "09:00", timezone)).toISOString(),
      },
    ];
  } catch {
    return [];
  }
}

/** A date-and-time field's value ("2026-03-02T14:30") read in the company's zone, or null. */
export function localInputToInstant(value: string, timezone: string): string | null {
  const match = /^(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2})$/.exec(value);
  if (!match) return null;
  try {
    const at = localTimeToInstant(match[1]!, match[2]!, timezone);
    return Number.isFinite(at) ? new Date(at).toISOString() : null;
  } catch {
    return null;
  }
}

/** The company-local value a date-and-time field shows for an instant. */
export function instantToLocalInput(iso: string, timezone: string): string {
  const t = parseInstant(iso);
  if (t === null) return "";
  try {
    const date = localDate(t, timezone);
    const parts = new Intl.DateTimeFormat("en-US", {
      timeZone: timezone,
      hour: "2-digit",
      minute: "2-digit",
      hourCycle: "h23",
    })
      .formatToParts(new Date(t))
      .reduce<Record<string, string>>((acc, p) => ({ ...acc, [p.type]: p.value }), {});
    return `${date}T${parts.hour ?? "00"}:${parts.minute ?? "00"}`;
  } catch {
    return "";
  }
}

// Building a format is far dearer than using one, and a page formats every message's time.
const timeFormats = new Map<string, Intl.DateTimeFormat>();
const zoneFormats = new Map<string, Intl.DateTimeFormat>();

const systemZone = (): string => {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  } catch {
    return "UTC";
  }
};
let deviceZone = systemZone;

/** Tests set the device's zone; call with nothing to go back to the system's. */
export function setDeviceZone(zone?: string): void {
  deviceZone = zone === undefined ? systemZone : () => zone;
}

/**
 * The company zone's short name at an instant (such as "GMT+2"), when a clock there reads differently from this
 * device's; null when both read alike.
 */
export function zoneNote(t: number, timezone: string, locale: string): string | null {
  try {
    if (zoneOffsetMs(t, timezone) === zoneOffsetMs(t, deviceZone())) return null;
    const key = `${locale}|${timezone}`;
    let format = zoneFormats.get(key);
    if (!format) {
      format = new Intl.DateTimeFormat(locale, { timeZone: timezone, timeZoneName: "short" });
      zoneFormats.set(key, format);
    }
    return format.formatToParts(new Date(t)).find((part) => part.type === "timeZoneName")?.value ?? timezone;
  } catch {
    return null;
  }
}

/**
 * A ready-made choice ("Tomorrow") as it reads where the company's calendar is not the computer's: with the day it
 * means there and that zone ("Tomorrow, Sat, Dec 19 (GMT+1)"). `day` is that calendar day, YYYY-MM-DD; a label that
 * names its weekday already ("This Friday") takes the date without one.
 */
export function choiceInZone(
  label: string,
  day: string | null,
  now: number,
  timezone: string,
  language: string,
  weekday = true,
): string {
  if (day === null || !/^\d{4}-\d{2}-\d{2}$/.test(day)) return label;
  const locale = localeOf(language);
  const note = zoneNote(now, timezone, locale);
  if (note === null) return label;
  const text = new Intl.DateTimeFormat(locale, {
    ...(weekday ? { weekday: "short" as const } : {}),
    month: "short",
    day: "numeric",
    timeZone: "UTC",
  }).format(new Date(`${day}T12:00:00Z`));
  return copy.conversation.choiceInZone(label, text, note);
}

/** What a time field in the company's zone says of its zone, or nothing where the device's reads alike. */
export function zoneHint(now: string, timezone: string, language: string): string | undefined {
  const t = parseInstant(now);
  const note = t === null ? null : zoneNote(t, timezone, localeOf(language));
  return note === null ? undefined : copy.conversation.timesInZone(timezone.replace(/_/g, " "), note);
}

/** A time for people to read, in the company's zone and the screen language; the zone named where it differs. */
export function formatTime(iso: string | null | undefined, timezone: string, language: string): string {
  const t = parseInstant(iso);
  if (t === null) return "";
  const locale = localeOf(language);
  const key = `${locale}|${timezone}`;
  let format = timeFormats.get(key);
  if (!format) {
    const options: Intl.DateTimeFormatOptions = { dateStyle: "medium", timeStyle: "short" };
    try {
      format = new Intl.DateTimeFormat(locale, { ...options, timeZone: timezone });
    } catch {
      format = new Intl.DateTimeFormat(locale, { ...options, timeZone: "UTC" });
    }
    timeFormats.set(key, format);
  }
  const text = format.format(new Date(t));
  const note = zoneNote(t, timezone, locale);
  return note === null ? text : copy.conversation.timeInZone(text, note);
}
