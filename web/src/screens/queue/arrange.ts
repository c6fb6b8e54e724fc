// The queue as this person arranged it: hidden work left out, pins and priorities overlaid, and manual moves.
import { createQueueBuilder, orderQueue, type Item } from "@orvanet/shared";
import { queuePreferences, type QueuePreferences, type State } from "../../core/state";

export const MANUAL_ORDER_LIMIT = 500;

// One action changes one item: the kept queue moves only that item instead of re-sorting them all.
const buildQueue = createQueueBuilder();

export interface ArrangedQueue {
  items: Item[];
  snoozed: Item[];
  prefs: QueuePreferences;
  sort: "priority" | "manual";
}

type QueueView = Pick<
  State,
  "items" | "meId" | "timezone" | "pending" | "personalPins" | "personalOrder" | "hiddenItemIds" | "queueSort"
>;

const INPUTS = [
  "items",
  "meId",
  "timezone",
  "pending",
  "personalPins",
  "personalOrder",
  "hiddenItemIds",
  "queueSort",
] as const;

// The sidebar's counts and the queue itself arrange the same record in the same render: the second asks the
// first's answer, kept for as long as every input is the very same value.
let last: { view: QueueView; companyId: string; now: string; arranged: ArrangedQueue } | null = null;

export function arrangeQueue(view: QueueView, companyId: string, now: string): ArrangedQueue {
  if (
    last &&
    last.companyId === companyId &&
    last.now === now &&
    INPUTS.every((field) => Object.is(last!.view[field], view[field]))
  ) {
    return last.arranged;
  }
  const arranged = arrangeAfresh(view, companyId, now);
  last = {
    view: Object.fromEntries(INPUTS.map((field) => [field, view[field]])) as unknown as QueueView,
    companyId,
    now,
    arranged,
  };
  return arranged;
}

function arrangeAfresh(view: QueueView, companyId: string, now: string): ArrangedQueue {
  const prefs = queuePreferences(view, companyId);
  const hidden = new Set(view.hiddenItemIds?.[prefs.account] ?? []);
  const queue = buildQueue(
    hidden.size === 0 && view.items.every((i) => i.companyId === companyId)
      ? view.items
      : view.items.filter((i) => i.companyId === companyId && !hidden.has(i.id)),
    view.meId,
    now,
    view.timezone,
  );
  const sort = view.queueSort?.[prefs.account] === "manual" ? "manual" : "priority";
  const withPriority =
    prefs.priorities.size === 0
      ? queue.items
      : queue.items.map((i) => (prefs.priorities.has(i.id) ? { ...i, priority: prefs.priorities.get(i.id)! } : i));
  // buildQueue's own order already holds when nothing personal applies.
  const personal = prefs.pins.size > 0 || prefs.priorities.size > 0 || (sort === "manual" && prefs.order.length > 0);
  const items = personal
    ? orderQueue(withPriority, now, view.timezone, prefs.pins, sort === "manual" ? prefs.order : [])
    : queue.items;
  return { items, snoozed: queue.snoozed, prefs, sort };
}

/**
 * The moved item's section (pinned or not) in its new order, or null when the move goes nowhere.
 * `to` is the new position within that section.
 */
export function movedSection(
  items: readonly Item[],
  pins: ReadonlySet<string>,
  itemId: string,
  to: number,
): string[] | null {
  const pinned = pins.has(itemId);
  const section = items.filter((i) => pins.has(i.id) === pinned).map((i) => i.id);
  const from = section.indexOf(itemId);
  if (from < 0) return null;
  const target = Math.max(0, Math.min(section.length - 1, to));
  if (target === from) return null;
  section.splice(from, 1);
  section.splice(target, 0, itemId);
  return section;
}

/** The item's position within its section. */
export function sectionIndex(items: readonly Item[], pins: ReadonlySet<string>, itemId: string): number {
  const pinned = pins.has(itemId);
  return items.filter((i) => pins.has(i.id) === pinned).findIndex((i) => i.id === itemId);
}
