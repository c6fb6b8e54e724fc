// Steps of a change that need no store, and the visible view.
import { canReadItem, type Item } from "@orvanet/shared";
import { restrictWorkspace } from "./access-scope";
import { namesOnlyHeld, wholeRecordHeld, type IdIndex } from "./id-index";
import { accountKey, currentPerson, type Patch, type State } from "./types";

const carries = (patch: Patch, field: keyof State): boolean => patch[field] !== undefined;

type Ids = (state: State) => IdIndex | null;
type Has = { has(id: string): boolean };

/** The ids of the events whose item is readable. */
function readableEventIds(state: State, readable: ReadonlySet<string>, index: IdIndex | null): Has {
  if (wholeRecordHeld(index, state.items, state.events, readable)) return index.eventAt;
  return new Set(state.events.filter((e) => readable.has(e.itemId)).map((e) => e.id));
}

function sameLength<T>(list: readonly T[] | undefined, kept: readonly T[] | undefined): boolean {
  return (list?.length ?? 0) === (kept?.length ?? 0);
}

export function replyReceiptStep(
  state: State,
  patch: Patch,
  readableOf: (state: State) => Set<string>,
  ids: Ids = () => null,
): State {
  const delivery = state.replyDelivery;
  if (!delivery) return state;
  if (!(["items", "events", "areas", "people", "meId"] as const).some((f) => carries(patch, f))) return state;
  const me = currentPerson(state);
  if (!me || delivery.account !== accountKey(me.companyId, me.id)) {
    const { replyDelivery: _removed, ...rest } = state;
    return rest as State;
  }
  const readable = readableOf(state);
  const index = ids(state);
  const lists = ["confirmedIds", "receivedIds", "readIds", "readRequests"] as const;
  // Every item readable and the lists naming only held events: nothing in them can be stale.
  if (
    wholeRecordHeld(index, state.items, state.events, readable) &&
    lists.every((l) => namesOnlyHeld(delivery[l], state))
  ) {
    if (delivery.receipts.every((r) => index.eventAt.has(r.replyEventId))) return state;
  }
  const replyIds = readableEventIds(state, readable, index);
  const stale =
    lists.some((l) => delivery[l].some((id) => !replyIds.has(id))) ||
    delivery.receipts.some((r) => !replyIds.has(r.replyEventId));
  if (!stale) return state;
  return {
    ...state,
    replyDelivery: {
      ...delivery,
      confirmedIds: delivery.confirmedIds.filter((id) => replyIds.has(id)),
      receivedIds: delivery.receivedIds.filter((id) => replyIds.has(id)),
      readIds: delivery.readIds.filter((id) => replyIds.has(id)),
      readRequests: delivery.readRequests.filter((id) => replyIds.has(id)),
      receipts: delivery.receipts.filter((r) => replyIds.has(r.replyEventId)),
    },
  };
}

export function agentRunStep(
  state: State,
  patch: Patch,
  readableOf: (state: State) => Set<string>,
  ids: Ids = () => null,
): State {
  const runs = state.agentRuns;
  if (!runs) return state;
  if (!(["agentRuns", "items", "people", "areas", "meId"] as const).some((f) => carries(patch, f))) return state;
  const me = currentPerson(state);
  if (!me || runs.account !== accountKey(me.companyId, me.id)) {
    const { agentRuns: _removed, ...rest } = state;
    return rest as State;
  }
  const readable = readableOf(state);
  const index = ids(state);
  const open: (itemId: string) => boolean =
    index !== null && index.items === state.items
      ? (itemId) => {
          const at = index.itemAt.get(itemId);
          return at !== undefined && readable.has(itemId) && state.items[at]!.visibility !== "private";
        }
      : (
          (set) => (itemId: string) =>
            set.has(itemId)
        )(new Set(state.items.filter((i) => readable.has(i.id) && i.visibility !== "private").map((i) => i.id)));
  const kept = runs.runs.filter((r) => open(r.itemId));
  return kept.length === runs.runs.length ? state : { ...state, agentRuns: { ...runs, runs: kept } };
}

/**
 * Which of a record's items the person may read, kept from one record to the next: when only a few
 * items changed in place (same ids, same access inputs) only those are checked again.
 */
export interface ReadableIndex {
  items: readonly Item[];
  meId: string;
  people: State["people"];
  areas: State["areas"];
  /** Every item id of the record. */
  known: Set<string>;
  /** The ids of the items the person may read. */
  readable: Set<string>;
  /** Whether the sets were handed on to a later index (and so no longer match `items`). */
  spent: boolean;
}

export function readableIndex(state: State, prior: ReadableIndex | null): ReadableIndex | null {
  const { items, meId, people, areas } = state;
  const can = (i: Item) => canReadItem(i, meId, people, areas);
  if (
    prior &&
    !prior.spent &&
    prior.meId === meId &&
    prior.people === people &&
    prior.areas === areas &&
    prior.items.length === items.length
  ) {
    const changed: number[] = [];
    const limit = Math.max(32, items.length >>> 4);
    for (let k = 0; k < items.length && changed.length <= limit; k++) {
      if (items[k] !== prior.items[k]) {
        if (items[k]!.id !== prior.items[k]!.id) {
          changed.length = limit + 1;
          break;
        }
        changed.push(k);
      }
    }
    if (changed.length <= limit) {
      prior.spent = true;
      const readable = prior.readable;
      for (const k of changed) {
        if (can(items[k]!)) readable.add(items[k]!.id);
        else readable.delete(items[k]!.id);
      }
      return { items, meId, people, areas, known: prior.known, readable, spent: false };
    }
  }
  const known = new Set(items.map((i) => i.id));
  // With a repeated id the verdict belongs to each copy, not to the id.
  if (known.size !== items.length) return null;
  return { items, meId, people, areas, known, readable: new Set(items.filter(can).map((i) => i.id)), spent: false };
}

/** The record as views may show it: scoped, then cut to the items the person may read. */
export function visibleView(
  state: State,
  index: ReadableIndex | null = null,
  alreadyScoped = false,
  ids: IdIndex | null = null,
): State {
  const scoped = alreadyScoped ? state : restrictWorkspace(state);
  // Every item readable and every event naming one: the lists are the view's as they are.
  const whole = index !== null && scoped === state && wholeRecordHeld(ids, state.items, state.events, index.readable);
  const items = whole
    ? scoped.items
    : index
      ? scoped.items.filter((i) => index.readable.has(i.id))
      : scoped.items.filter((i) => canReadItem(i, state.meId, state.people, state.areas));
  // The scoped items are all readable ones, so with unique ids the index already holds their ids.
  const itemIds = index ? index.readable : new Set(items.map((i) => i.id));
  const known = index ? index.known : new Set(state.items.map((i) => i.id));
  const events = whole ? scoped.events : scoped.events.filter((e) => itemIds.has(e.itemId));
  const eventIds: Has = whole ? ids.eventAt : new Set(events.map((e) => e.id));
  const localFiles = scoped.localFiles?.filter((f) => itemIds.has(f.itemId));
  // The person's own failed work on an item no longer in the record stays in sight.
  const pending = scoped.pending.filter(
    (op) => itemIds.has(op.itemId) || (!known.has(op.itemId) && op.error !== undefined && op.personId === state.meId),
  );
  const reactions = scoped.reactions?.filter((r) => eventIds.has(r.replyEventId));
  if (
    items.length === scoped.items.length &&
    events.length === scoped.events.length &&
    pending.length === scoped.pending.length &&
    sameLength(scoped.localFiles, localFiles) &&
    sameLength(scoped.reactions, reactions)
  ) {
    return scoped;
  }
  const view: State = { ...scoped, items, events, pending };
  if (localFiles) view.localFiles = localFiles;
  if (reactions) view.reactions = reactions;
  return view;
}
