// Steps of a change that need no store, and the visible view.
import { canReadItem } from "@orvanet/shared";
import { restrictWorkspace } from "./access-scope";
import { accountKey, currentPerson, type Patch, type State } from "./types";

const carries = (patch: Patch, field: keyof State): boolean => patch[field] !== undefined;

function sameLength<T>(list: readonly T[] | undefined, kept: readonly T[] | undefined): boolean {
  return (list?.length ?? 0) === (kept?.length ?? 0);
}

export function replyReceiptStep(state: State, patch: Patch, readableOf: (state: State) => Set<string>): State {
  const delivery = state.replyDelivery;
  if (!delivery) return state;
  if (!(["items", "events", "areas", "people", "meId"] as const).some((f) => carries(patch, f))) return state;
  const me = currentPerson(state);
  if (!me || delivery.account !== accountKey(me)) {
    const { replyDelivery: _removed, ...rest } = state;
    return rest as State;
  }
  const readable = readableOf(state);
  const replyIds = new Set(state.events.filter((e) => readable.has(e.itemId)).map((e) => e.id));
  const lists = ["confirmedIds", "receivedIds", "readIds", "readRequests"] as const;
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
      receipts: delivery.receipts.filter((r) => replyIds.has(r.replyEventId))
    }
  };
}

export function agentRunStep(state: State, patch: Patch, readableOf: (state: State) => Set<string>): State {
  const runs = state.agentRuns;
  if (!runs) return state;
  if (!(["agentRuns", "items", "people", "areas", "meId"] as const).some((f) => carries(patch, f))) return state;
  const me = currentPerson(state);
  if (!me || runs.account !== accountKey(me)) {
    const { agentRuns: _removed, ...rest } = state;
    return rest as State;
  }
  const readable = readableOf(state);
  const open = new Set(state.items.filter((i) => readable.has(i.id) && i.visibility !== "private").map((i) => i.id));
  const kept = runs.runs.filter((r) => open.has(r.itemId));
  return kept.length === runs.runs.length ? state : { ...state, agentRuns: { ...runs, runs: kept } };
}

/** The record as views may show it: scoped, then cut to the items the person may read. */
export function visibleView(state: State): State {
  const scoped = restrictWorkspace(state);
  const items = scoped.items.filter((i) => canReadItem(i, state.meId, state.people, state.areas));
  const itemIds = new Set(items.map((i) => i.id));
  const known = new Set(state.items.map((i) => i.id));
  const events = scoped.events.filter((e) => itemIds.has(e.itemId));
  const eventIds = new Set(events.map((e) => e.id));
  const localFiles = scoped.localFiles?.filter((f) => itemIds.has(f.itemId));
  // The person's own failed work on an item no longer in the record stays in sight.
  const pending = scoped.pending.filter(
    (op) => itemIds.has(op.itemId) || (!known.has(op.itemId) && op.error !== undefined && op.personId === state.meId)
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
