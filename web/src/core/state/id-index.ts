// Where each item and event of the record sits, kept from one record to the next: a pull's merge looks up the ids
// it carries instead of indexing the whole record again. Following a change costs a pointer comparison per entry
// and a map update only for the entries that arrived, left or moved.
import type { Item, ItemEvent } from "@orvanet/shared";

export interface IdIndex {
  /** The lists the index describes; it answers for no other. */
  items: readonly Item[];
  events: readonly ItemEvent[];
  /** Position of each item and of each event, by id. */
  itemAt: Map<string, number>;
  eventAt: Map<string, number>;
  /** The ids of each item's created events, in no particular order. */
  createdOf: Map<string, string[]>;
  /** Items with more than one created event. */
  multiCreated: Set<string>;
  /** How many events each item id has, and how many events name an item the list does not hold. */
  eventCount: Map<string, number>;
  orphanEvents: number;
  /** The ids of each item's events, in no particular order: placed by the pass that builds the index, followed after. */
  eventsByItem: Map<string, string[]> | null;
  /** How many ids of `departedFrom` the item list no longer holds (the list the index followed from last). */
  departed: number;
  departedFrom: readonly Item[] | null;
}

type Change<T> = (before: T | undefined, after: T | undefined) => void;

/**
 * Moves `at` from `prev` to `next`: how many ids of `prev` are gone, or false when `next` repeats an id or moved
 * so much that indexing it afresh costs less.
 */
function follow<T extends { id: string }>(
  prev: readonly T[],
  next: readonly T[],
  at: Map<string, number>,
  changed: Change<T>,
): number | false {
  const gone = new Set<string>();
  const limit = Math.max(64, prev.length >>> 3);
  const leave = (before: T) => {
    at.delete(before.id);
    gone.add(before.id);
    changed(before, undefined);
  };
  let i = 0;
  let j = 0;
  while (i < prev.length && j < next.length) {
    const before = prev[i]!;
    const after = next[j]!;
    if (before === after || before.id === after.id) {
      if (i !== j) at.set(after.id, j);
      if (before !== after) changed(before, after);
      i++;
      j++;
      continue;
    }
    // `at` holds the new positions of the entries passed and the old ones of those ahead.
    const was = at.get(after.id);
    if (was === undefined) {
      // New here (or taken as gone before): it arrives without moving the old list on.
      at.set(after.id, j++);
      gone.delete(after.id);
      changed(undefined, after);
      continue;
    }
    if (was < i || prev[was]!.id !== after.id) return false;
    // It comes from further on: the entry here is taken as gone, and placed again should it come back.
    if (gone.size >= limit) return false;
    leave(before);
    i++;
  }
  if (prev.length - i > limit) return false;
  for (; i < prev.length; i++) leave(prev[i]!);
  for (; j < next.length; j++) {
    const after = next[j]!;
    if (at.has(after.id)) return false;
    at.set(after.id, j);
    gone.delete(after.id);
    changed(undefined, after);
  }
  return gone.size;
}

/** Adds `id` to the list under `key`; answers the list's new length. */
function addTo(lists: Map<string, string[]>, key: string, id: string): number {
  const list = lists.get(key);
  if (list) return list.push(id);
  lists.set(key, [id]);
  return 1;
}

/** Takes `id` out of the list under `key` (which holds it), and the list once it is empty; answers its new length. */
function removeFrom(lists: Map<string, string[]>, key: string, id: string): number {
  const list = lists.get(key)!;
  list.splice(list.indexOf(id), 1);
  if (list.length === 0) lists.delete(key);
  return list.length;
}

function counted(index: IdIndex): Change<Item> {
  return (before, after) => {
    if (after === undefined) index.orphanEvents += index.eventCount.get(before!.id) ?? 0;
    else if (before === undefined) index.orphanEvents -= index.eventCount.get(after.id) ?? 0;
  };
}

// Runs after the items have moved, so that `itemAt` is the new list's.
function created(index: IdIndex): Change<ItemEvent> {
  const count = (event: ItemEvent, by: number) => {
    const n = (index.eventCount.get(event.itemId) ?? 0) + by;
    if (n === 0) index.eventCount.delete(event.itemId);
    else index.eventCount.set(event.itemId, n);
    if (!index.itemAt.has(event.itemId)) index.orphanEvents += by;
  };
  return (before, after) => {
    if (before) count(before, -1);
    if (after) count(after, 1);
    const byItem = index.eventsByItem;
    if (byItem) {
      if (before) removeFrom(byItem, before.itemId, before.id);
      if (after) addTo(byItem, after.itemId, after.id);
    }
    if (before?.kind === "created" && removeFrom(index.createdOf, before.itemId, before.id) < 2)
      index.multiCreated.delete(before.itemId);
    if (after?.kind === "created" && addTo(index.createdOf, after.itemId, after.id) === 2)
      index.multiCreated.add(after.itemId);
  };
}

function build(items: readonly Item[], events: readonly ItemEvent[]): IdIndex | null {
  const index: IdIndex = {
    items,
    events,
    itemAt: new Map(),
    eventAt: new Map(),
    createdOf: new Map(),
    multiCreated: new Set(),
    eventCount: new Map(),
    // Filled by the pass below that places each event: a view of a few items then reads only their own events.
    eventsByItem: new Map(),
    orphanEvents: 0,
    departed: 0,
    departedFrom: null,
  };
  // Nothing to follow from: each entry is placed once, and a repeated id shows in the map's size.
  items.forEach((item, at) => index.itemAt.set(item.id, at));
  if (index.itemAt.size !== items.length) return null;
  const place = created(index);
  for (let at = 0; at < events.length; at++) {
    const event = events[at]!;
    index.eventAt.set(event.id, at);
    place(undefined, event);
  }
  return index.eventAt.size === events.length ? index : null;
}

/**
 * The index of `items` and `events`, made by changing `prior` (which is then spent) where it can. Null while an
 * item or event id appears twice: the verdict belongs to each copy then, so only a pass over the whole record holds.
 */
export function followIndex(
  prior: IdIndex | null,
  items: readonly Item[],
  events: readonly ItemEvent[],
): IdIndex | null {
  if (!prior) return build(items, events);
  if (prior.items === items && prior.events === events) return prior;
  if (prior.items.length === 0 && prior.events.length === 0) {
    // From an empty record (the first load) every entry arrives and none departs.
    const fresh = build(items, events);
    if (fresh) fresh.departedFrom = prior.items;
    return fresh;
  }
  const departed = prior.items === items ? 0 : follow(prior.items, items, prior.itemAt, counted(prior));
  const ok =
    departed !== false &&
    (prior.events === events || follow(prior.events, events, prior.eventAt, created(prior)) !== false);
  if (!ok) return build(items, events);
  prior.departedFrom = prior.items;
  prior.departed = departed;
  prior.items = items;
  prior.events = events;
  return prior;
}

/** Whether the record's every item is in `readable` and every event names an item it holds. */
export function wholeRecordHeld(
  index: IdIndex | null,
  items: readonly Item[],
  events: readonly ItemEvent[],
  readable: ReadonlySet<string>,
): index is IdIndex {
  return (
    index !== null &&
    index.items === items &&
    index.events === events &&
    index.orphanEvents === 0 &&
    readable.size === items.length
  );
}

type Lists = { items: readonly Item[]; events: readonly ItemEvent[] };

/** Event id lists known to name only held events of a record (an event and its item both there), each once. */
const heldOnly = new WeakMap<readonly string[], Lists>();

export function markHeldOnly(list: readonly string[], record: Lists): void {
  heldOnly.set(list, record);
}

/** Whether `list` is known to name only held events of these lists, each once. */
export function namesOnlyHeld(list: readonly string[], record: Lists): boolean {
  const known = heldOnly.get(list);
  return known !== undefined && known.items === record.items && known.events === record.events;
}

export function markedHeldOnly(list: readonly string[]): boolean {
  return heldOnly.has(list);
}

/** The item of `items` with this id, from the index when it describes that list. */
export function itemOf(index: IdIndex | null, items: readonly Item[], itemId: string): Item | undefined {
  if (index === null || index.items !== items) return items.find((i) => i.id === itemId);
  const at = index.itemAt.get(itemId);
  return at === undefined ? undefined : items[at];
}

/**
 * The events of one item in the order of `events`, from the index when it describes that list: the first ask
 * sorts the events by item once, later ones cost the item's own events.
 */
export function eventsOfItem(index: IdIndex | null, events: readonly ItemEvent[], itemId: string): ItemEvent[] {
  if (index === null || index.events !== events) return events.filter((e) => e.itemId === itemId);
  if (index.eventsByItem === null) {
    const byItem = new Map<string, string[]>();
    for (const event of events) addTo(byItem, event.itemId, event.id);
    index.eventsByItem = byItem;
  }
  const ids = index.eventsByItem.get(itemId);
  if (!ids) return [];
  return ids
    .map((id) => index.eventAt.get(id)!)
    .sort((a, b) => a - b)
    .map((at) => events[at]!);
}
