// Live "events" frames: applied only when they continue exactly from the local record and touch nothing the
// person is still sending; anything unusual degrades to a pull, which stays the authority.
import type { Item, ItemEvent } from "@orvanet/shared";
import type { Patch, State } from "../state/types";
import { dataOf, isItem, isItemEvent, isRecord } from "./answers";
import { isOwnOp } from "./merge";

const PERSONAL: ReadonlySet<string> = new Set(["set_pin", "set_priority", "set_order", "set_reaction"]);

export interface FrameContext {
  companyId: string;
  personId: string;
}

/** The patch that applies the frame, or null when a pull must run instead. */
export function framePatch(state: State, frame: unknown, ctx: FrameContext): Patch | null {
  if (!isRecord(frame)) return null;
  if (state.meId !== ctx.personId) return null;
  const prevCursor = Number(frame.prevCursor);
  const cursor = Number(frame.cursor);
  if (!Number.isFinite(prevCursor) || !Number.isFinite(cursor) || cursor < prevCursor) return null;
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
  const nextItems: Item[] = [];
  for (const item of state.items) {
    const candidate = incoming.get(item.id);
    if (candidate) incoming.delete(item.id);
    nextItems.push(candidate && candidate.version >= item.version ? candidate : item);
  }
  for (const item of incoming.values()) nextItems.push(item);

  const byId = new Map<string, ItemEvent>();
  for (const event of events as ItemEvent[]) if (!localEventIds.has(event.id)) byId.set(event.id, event);
  const nextEvents: ItemEvent[] = state.events.map((event) => {
    const replacement = byId.get(event.id);
    if (replacement) byId.delete(event.id);
    return replacement ?? event;
  });
  for (const event of byId.values()) nextEvents.push(event);

  const patch: Patch = { items: nextItems, events: nextEvents, cursor };
  // Replies that reach the device in a frame are the service's own: confirmed, so their delivery and read
  // receipts can go out. The next pull starts past them and would never name them.
  const delivery = state.replyDelivery;
  if (delivery && delivery.account === `${ctx.companyId}:${ctx.personId}`) {
    const known = new Set(delivery.confirmedIds);
    const confirmed = (events as ItemEvent[]).filter((e) => e.kind === "reply" && !known.has(e.id) && !localEventIds.has(e.id)).map((e) => e.id);
    if (confirmed.length > 0) patch.replyDelivery = { ...delivery, confirmedIds: [...delivery.confirmedIds, ...new Set(confirmed)] };
  }
  return patch;
}
