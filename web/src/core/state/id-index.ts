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
  /** The ids of each item's created events. */
  createdOf: Map<string, string[]>;
  /** Items with more than one created event. */
  multiCreated: Set<string>;
}

type Change<T> = (before: T | undefined, after: T | undefined) => void;

/** Moves `at` from `prev` to `next`; false when `next` repeats an id. */
function follow<T extends { id: string }>(prev: readonly T[], next: readonly T[], at: Map<string, number>, changed: Change<T>): boolean {
  let i = 0;
  let j = 0;
  while (i < prev.length && j < next.length) {
    const before = prev[i]!;
    const after = next[j]!;
    if (before === after || before.id === after.id) {
      if (i !== j) at.set(after.id, j);
      if (before !== after) changed(before, after);
      j++;
    } else {
      // Taken as gone; should it come back further on, the tail below places it again.
      at.delete(before.id);
      changed(before, undefined);
    }
    i++;
  }
  for (; i < prev.length; i++) {
    at.delete(prev[i]!.id);
    changed(prev[i], undefined);
  }
  for (; j < next.length; j++) {
    const after = next[j]!;
    if (at.has(after.id)) return false;
    at.set(after.id, j);
    changed(undefined, after);
  }
  return true;
}

function created(index: IdIndex): Change<ItemEvent> {
  return (before, after) => {
    if (before?.kind === "created") {
      const list = index.createdOf.get(before.itemId)!;
      list.splice(list.indexOf(before.id), 1);
      if (list.length === 0) index.createdOf.delete(before.itemId);
      if (list.length < 2) index.multiCreated.delete(before.itemId);
    }
    if (after?.kind === "created") {
      const list = index.createdOf.get(after.itemId);
      if (!list) index.createdOf.set(after.itemId, [after.id]);
      else if (list.push(after.id) === 2) index.multiCreated.add(after.itemId);
    }
  };
}

function build(items: readonly Item[], events: readonly ItemEvent[]): IdIndex | null {
  const index: IdIndex = { items, events, itemAt: new Map(), eventAt: new Map(), createdOf: new Map(), multiCreated: new Set() };
  const ok = follow([], items, index.itemAt, () => {}) && follow([], events, index.eventAt, created(index));
  return ok ? index : null;
}

/**
 * The index of `items` and `events`, made by changing `prior` (which is then spent) where it can. Null while an
 * item or event id appears twice: the verdict belongs to each copy then, so only a pass over the whole record holds.
 */
export function followIndex(prior: IdIndex | null, items: readonly Item[], events: readonly ItemEvent[]): IdIndex | null {
  if (!prior) return build(items, events);
  if (prior.items === items && prior.events === events) return prior;
  const ok =
    (prior.items === items || follow(prior.items, items, prior.itemAt, () => {})) &&
    (prior.events === events || follow(prior.events, events, prior.eventAt, created(prior)));
  if (!ok) return build(items, events);
  prior.items = items;
  prior.events = events;
  return prior;
}
