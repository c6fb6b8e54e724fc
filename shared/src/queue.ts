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
  for (let counted = 0; counted < n;) {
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
  manual: readonly string[] = [],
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

// ---------------------------------------------------------------------------
// The same queue, kept between calls

interface Placed {
  key: SortKey;
  index: number;
}

interface Snoozed {
  item: Item;
  back: number;
  index: number;
}

// Position in the input breaks ties, which is what the stable sorts of buildQueue do.
function comparePlaced(a: Placed, b: Placed): number {
  return compareKeys(a.key, b.key) || a.index - b.index;
}

function compareSnoozed(a: Snoozed, b: Snoozed): number {
  return (a.back === b.back ? 0 : a.back < b.back ? -1 : 1) || a.index - b.index;
}

/** First position whose entry sorts after `x`. */
function upperBound<T>(list: readonly T[], x: T, compare: (a: T, b: T) => number): number {
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (compare(list[mid]!, x) <= 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

function removeSorted<T>(list: T[], x: T, compare: (a: T, b: T) => number): void {
  const at = upperBound(list, x, compare) - 1;
  if (at >= 0 && list[at] === x) list.splice(at, 1);
  else list.splice(list.indexOf(x), 1);
}

interface Kept {
  meId: string;
  now: string;
  tz: string;
  nowMs: number | null;
  today: string | null;
  items: Item[];
  awakeOf: (Placed | null)[];
  snoozedOf: (Snoozed | null)[];
  sentOf: boolean[];
  awake: Placed[];
  snoozed: Snoozed[];
  sent: number[];
  sentOverdue: number;
}

/**
 * buildQueue with memory: a call that differs from the last one in a few items (same list length, same
 * person, time and zone) moves only those items, so one action does not re-sort the whole queue.
 * Answers exactly what buildQueue answers.
 */
export function createQueueBuilder(): (all: readonly Item[], meId: string, now: string, tz: string) => QueueResult {
  let kept: Kept | null = null;

  function place(k: Kept, item: Item, index: number): void {
    k.awakeOf[index] = null;
    k.snoozedOf[index] = null;
    k.sentOf[index] = false;
    if (isMine(item, k.meId)) {
      if (item.state === "snoozed") {
        const back = parseInstant(item.snoozedUntil) ?? parseInstant(item.createdAt) ?? Infinity;
        k.snoozedOf[index] = { item, back, index };
      } else {
        const due = dueMs(item);
        k.awakeOf[index] = {
          index,
          key: {
            item,
            pinned: 1,
            manual: Infinity,
            rank: rankOf(due, item.urgent === true, k.nowMs, k.today, k.tz),
            priority: PRIORITY_RANK[item.priority ?? "normal"] ?? 1,
            due,
            created: parseInstant(item.createdAt) ?? Infinity,
          },
        };
      }
    }
    if (isSent(item, k.meId)) k.sentOf[index] = true;
  }

  function full(all: readonly Item[], meId: string, now: string, tz: string): Kept {
    const nowMs = parseInstant(now);
    const k: Kept = {
      meId,
      now,
      tz,
      nowMs,
      today: nowMs === null ? null : localDate(nowMs, tz),
      items: all.slice(),
      awakeOf: new Array(all.length),
      snoozedOf: new Array(all.length),
      sentOf: new Array(all.length),
      awake: [],
      snoozed: [],
      sent: [],
      sentOverdue: 0,
    };
    all.forEach((item, index) => {
      place(k, item, index);
      const a = k.awakeOf[index];
      if (a) k.awake.push(a);
      const s = k.snoozedOf[index];
      if (s) k.snoozed.push(s);
      if (k.sentOf[index]) {
        k.sent.push(index);
        if (isOverdue(item, now)) k.sentOverdue++;
      }
    });
    k.awake.sort(comparePlaced);
    k.snoozed.sort(compareSnoozed);
    return k;
  }

  function patch(k: Kept, index: number, item: Item): void {
    const oldAwake = k.awakeOf[index];
    const oldSnoozed = k.snoozedOf[index];
    if (oldAwake) removeSorted(k.awake, oldAwake, comparePlaced);
    if (oldSnoozed) removeSorted(k.snoozed, oldSnoozed, compareSnoozed);
    if (k.sentOf[index]) {
      k.sent.splice(upperBound(k.sent, index, (a, b) => a - b) - 1, 1);
      if (isOverdue(k.items[index]!, k.now)) k.sentOverdue--;
    }
    k.items[index] = item;
    place(k, item, index);
    const a = k.awakeOf[index];
    if (a) k.awake.splice(upperBound(k.awake, a, comparePlaced), 0, a);
    const s = k.snoozedOf[index];
    if (s) k.snoozed.splice(upperBound(k.snoozed, s, compareSnoozed), 0, s);
    if (k.sentOf[index]) {
      k.sent.splice(
        upperBound(k.sent, index, (x, y) => x - y),
        0,
        index,
      );
      if (isOverdue(item, k.now)) k.sentOverdue++;
    }
  }

  return (all, meId, now, tz) => {
    const k = kept;
    let changed: number[] | null = null;
    if (k && k.meId === meId && k.now === now && k.tz === tz && k.items.length === all.length) {
      changed = [];
      const limit = Math.max(32, all.length >>> 4);
      for (let i = 0; i < all.length; i++) {
        if (all[i] !== k.items[i] && changed.push(i) > limit) {
          changed = null;
          break;
        }
      }
    }
    if (k && changed) for (const i of changed) patch(k, i, all[i]!);
    else kept = full(all, meId, now, tz);
    const q = kept!;
    return {
      items: q.awake.map((p) => p.key.item),
      snoozed: q.snoozed.map((s) => s.item),
      sent: q.sent.map((i) => q.items[i]!),
      sentOverdue: q.sentOverdue,
    };
  };
}
