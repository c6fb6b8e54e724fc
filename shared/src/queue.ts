// Due dates and the queue: which work is in a person's queue and in which order.
import { addDays, formatLocalDate, parseLocalDate, weekdayOf } from "./calendar";
import { compareCodeUnits, DAY_MS, parseInstant, type Item, type ItemType } from "./records";
import { localDate, localTimeToInstant } from "./zones";

export const DEFAULT_WORKING_DAYS: Readonly<Record<ItemType, number>> = {
  request: 3,
  decision: 3,
  question: 1,
  fyi: 7,
};

export const END_OF_DAY = "17:00";

// ---------------------------------------------------------------------------
// Due dates

/**
 * 17:00 company-local on the n-th working day after `from` (n = 0: the day of `from`).
 * Steps through calendar dates: adding 24 hours skips or repeats a date when the clocks change.
 */
export function addWorkingDays(from: number, n: number, tz: string): number {
  let date = parseLocalDate(localDate(from, tz))!;
  for (let counted = 0; counted < n; ) {
    date = addDays(date, 1);
    const day = weekdayOf(date);
    if (day !== 0 && day !== 6) counted++;
  }
  return localTimeToInstant(formatLocalDate(date), END_OF_DAY, tz);
}

export function inferDueAt(type: ItemType, from: number, tz: string): number {
  return addWorkingDays(from, DEFAULT_WORKING_DAYS[type] ?? DEFAULT_WORKING_DAYS.request, tz);
}

/** Half-way between delivery and the deadline, in whole milliseconds. */
export function nudgeAt(deliveredAt: number, dueAt: number): number {
  return deliveredAt + Math.floor((dueAt - deliveredAt) / 2);
}

/** The deadline a person chose, or null for an inferred or unreadable date. */
export function actualDueAt(item: Item): string | null {
  if (item.dueIsInferred === true) return null;
  return parseInstant(item.dueAt) === null ? null : item.dueAt;
}

function dueMs(item: Item): number | null {
  return item.dueIsInferred === true ? null : parseInstant(item.dueAt);
}

function compareDue(a: number | null, b: number | null): number {
  if (a === null) return b === null ? 0 : 1;
  if (b === null) return -1;
  return a - b;
}

/** Dated before undated, earlier deadline first. */
export function compareActualDue(a: Item, b: Item): number {
  return compareDue(dueMs(a), dueMs(b));
}

// ---------------------------------------------------------------------------
// Queue tests

export function isOverdue(item: Item, now: string): boolean {
  const due = dueMs(item);
  const t = parseInstant(now);
  return due !== null && t !== null && due < t;
}

export function isDueToday(item: Item, now: string, tz: string): boolean {
  const due = dueMs(item);
  const t = parseInstant(now);
  return due !== null && t !== null && localDate(due, tz) === localDate(t, tz);
}

/** Whole days past the actual deadline, never below 0. */
export function daysLate(item: Item, now: string): number {
  const due = dueMs(item);
  const t = parseInstant(now);
  if (due === null || t === null) return 0;
  return Math.max(0, Math.floor((t - due) / DAY_MS));
}

// ---------------------------------------------------------------------------
// Order

const PRIORITY_RANK: Readonly<Record<string, number>> = { high: 0, normal: 1, low: 2 };

interface SortKey {
  item: Item;
  pinned: number;
  manual: number;
  rank: number;
  priority: number;
  due: number | null;
  created: number;
}

// No calendar day lasts two days, so a deadline that far ahead cannot share today's date;
// skipping the zone lookup for it keeps ordering a large queue cheap.
const SAME_DAY_SPAN = 2 * DAY_MS;

function rankOf(due: number | null, urgent: boolean, nowMs: number | null, today: string | null, tz: string): number {
  if (due !== null && nowMs !== null && due < nowMs) return 0;
  if (urgent) return 1;
  if (due !== null && today !== null && due - nowMs! < SAME_DAY_SPAN && localDate(due, tz) === today) return 2;
  return 3;
}

function compareKeys(a: SortKey, b: SortKey): number {
  return (
    a.pinned - b.pinned ||
    (a.manual === b.manual ? 0 : a.manual < b.manual ? -1 : 1) ||
    a.rank - b.rank ||
    a.priority - b.priority ||
    compareDue(a.due, b.due) ||
    // Unreadable creation times sort last so the order stays total.
    (a.created === b.created ? 0 : a.created < b.created ? -1 : 1) ||
    compareCodeUnits(String(a.item.id), String(b.item.id))
  );
}

/**
 * The queue order: pinned, then the person's arranged order, then overdue / urgent / due today /
 * the rest, priority, deadline, age and id. Returns a new list.
 */
export function orderQueue(
  items: readonly Item[],
  now: string,
  tz: string,
  pinned: ReadonlySet<string> = new Set(),
  manual: readonly string[] = []
): Item[] {
  const position = new Map<string, number>();
  manual.forEach((id, i) => {
    if (!position.has(id)) position.set(id, i);
  });
  const nowMs = parseInstant(now);
  const today = nowMs === null ? null : localDate(nowMs, tz);
  const keys: SortKey[] = items.map((item) => {
    const due = dueMs(item);
    return {
      item,
      pinned: pinned.has(item.id) ? 0 : 1,
      manual: position.get(item.id) ?? Infinity,
      rank: rankOf(due, item.urgent === true, nowMs, today, tz),
      priority: PRIORITY_RANK[item.priority ?? "normal"] ?? 1,
      due,
      created: parseInstant(item.createdAt) ?? Infinity,
    };
  });
  keys.sort(compareKeys);
  return keys.map((k) => k.item);
}

// ---------------------------------------------------------------------------
// Membership

export interface QueueResult {
  /** The person's awake work, in queue order. */
  items: Item[];
  /** The person's snoozed work, soonest return first. */
  snoozed: Item[];
  /** Work the person sent that is in somebody else's hands or shared and unclaimed. */
  sent: Item[];
  sentOverdue: number;
}

function isMine(item: Item, meId: string): boolean {
  const { state } = item;
  if (item.ownerId === meId && (state === "open" || state === "snoozed")) return true;
  if (item.ownerId == null && state === "open" && Array.isArray(item.eligibleOwnerIds)) {
    if (item.eligibleOwnerIds.includes(meId)) return true;
  }
  return item.senderId === meId && (state === "needs_routing" || state === "clarifying");
}

function isSent(item: Item, meId: string): boolean {
  return (
    item.senderId === meId &&
    item.ownerId !== meId &&
    item.state !== "done" &&
    item.state !== "needs_routing" &&
    item.state !== "clarifying"
  );
}

export function buildQueue(all: readonly Item[], meId: string, now: string, tz: string): QueueResult {
  const awake: Item[] = [];
  const snoozed: { item: Item; back: number }[] = [];
  const sent: Item[] = [];
  for (const item of all) {
    if (isMine(item, meId)) {
      if (item.state === "snoozed") {
        const back = parseInstant(item.snoozedUntil) ?? parseInstant(item.createdAt) ?? Infinity;
        snoozed.push({ item, back });
      } else {
        awake.push(item);
      }
    }
    if (isSent(item, meId)) sent.push(item);
  }
  snoozed.sort((a, b) => (a.back === b.back ? 0 : a.back < b.back ? -1 : 1));
  return {
    items: orderQueue(awake, now, tz),
    snoozed: snoozed.map((s) => s.item),
    sent,
    sentOverdue: sent.filter((item) => isOverdue(item, now)).length,
  };
}
