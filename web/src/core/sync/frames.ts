// Live "events" frames: applied only when they continue exactly from the local record and touch nothing the
// person is still sending; anything unusual degrades to a pull, which stays the authority.
import type { Item, ItemEvent } from "@orvanet/shared";
import type { IdIndex } from "../state/id-index";
import type { Patch, State } from "../state/types";
import { dataOf, isCursor, isItem, isItemEvent, isRecord } from "./answers";
import { isOwnOp } from "./merge";
import { accountKey } from "../records/accounts";

const PERSONAL: ReadonlySet<string> = new Set(["set_pin", "set_priority", "set_order", "set_reaction"]);

export interface FrameContext {
  companyId: string;
  personId: string;
}

/**
 * `list` with `incoming` laid over it by id, the new ones after it in their order. With the positions `at` only
 * the incoming ids are looked up; without, the first local copy of an id is the one laid over.
 */
function laid<T extends { id: string }>(
  list: readonly T[],
  at: ReadonlyMap<string, number> | null,
  incoming: ReadonlyMap<string, T>,
  wins: (next: T, local: T) => boolean,
): T[] {
  if (at) {
    const out = list.slice();
    for (const [id, next] of incoming) {
      const k = at.get(id);
      if (k === undefined) out.push(next);
      else if (wins(next, list[k]!)) out[k] = next;
    }
    return out;
  }
  const rest = new Map(incoming);
  const out = list.map((local) => {
    const next = rest.get(local.id);
    if (next === undefined) return local;
    rest.delete(local.id);
    return wins(next, local) ? next : local;
  });
  for (const next of rest.values()) out.push(next);
  return out;
}

/**
 * The patch that applies the frame, or null when a pull must run instead. With the record's id index, only the
 * ids the frame carries are looked up.
 */
export function framePatch(
  state: State,
  frame: unknown,
  ctx: FrameContext,
  index: IdIndex | null = null,
): Patch | null {
  if (!isRecord(frame)) return null;
  if (state.meId !== ctx.personId) return null;
  const prevCursor = Number(frame.prevCursor);
  const cursor = Number(frame.cursor);
  if (!isCursor(prevCursor) || !isCursor(cursor) || cursor < prevCursor) return null;
  if (prevCursor !== state.cursor) return null;
  const { items, events } = frame;
  if (!Array.isArray(items) || !Array.isArray(events)) return null;
  if (!items.every(isItem) || !events.every(isItemEvent)) return null;

  const own = state.pending.filter((op) => !op.localOnly && isOwnOp(op, ctx));
  // The person's own work in flight on an item: only a pull's merge can reconcile it.
  const busyItems = new Set(own.filter((op) => !PERSONAL.has(op.kind)).map((op) => op.itemId));
  if ((items as Item[]).some((item) => busyItems.has(item.id))) return null;
  const replyOps = own.filter((op) => op.kind === "reply");
  for (const event of events as ItemEvent[]) {
    if (event.kind !== "reply" || event.actorId !== ctx.personId) continue;
    const opId = dataOf(event).operationId;
    if (replyOps.some((op) => op.itemId === event.itemId && (typeof opId !== "string" || opId === op.id))) return null;
  }

  const localEventIds = new Set<string>();
  for (const op of state.pending) if (op.localEventId) localEventIds.add(op.localEventId);

  const incoming = new Map<string, Item>();
  for (const item of items as Item[]) incoming.set(item.id, item);
  const byId = new Map<string, ItemEvent>();
  for (const event of events as ItemEvent[]) if (!localEventIds.has(event.id)) byId.set(event.id, event);
  const newer = (next: Item, local: Item) => next.version >= local.version;
  const indexed = index !== null && index.items === state.items && index.events === state.events;
  const patch: Patch = {
    items: laid(state.items, indexed ? index.itemAt : null, incoming, newer),
    events: laid(state.events, indexed ? index.eventAt : null, byId, () => true),
    cursor,
  };
  // Replies that reach the device in a frame are the service's own: confirmed, so their delivery and read
  // receipts can go out. The next pull starts past them and would never name them.
  const delivery = state.replyDelivery;
  if (delivery && delivery.account === accountKey(ctx.companyId, ctx.personId)) {
    const known = new Set(delivery.confirmedIds);
    const confirmed = (events as ItemEvent[])
      .filter((e) => e.kind === "reply" && !known.has(e.id) && !localEventIds.has(e.id))
      .map((e) => e.id);
    if (confirmed.length > 0)
      patch.replyDelivery = { ...delivery, confirmedIds: [...delivery.confirmedIds, ...new Set(confirmed)] };
  }
  return patch;
}
