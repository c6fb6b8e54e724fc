// Delivery and read receipts for other people's replies: which ids go in the next batches.
import type { State } from "../state/types";
import { accountOf } from "./merge";
import type { Account } from "./eligibility";

/** At most this many ids per kind in one request. */
export const RECEIPT_BATCH = 100;

export interface ReceiptBatches {
  read: string[];
  delivered: string[];
}

/** The next read and delivered batches, or null when the reply-delivery record is missing or another account's. */
export function receiptBatches(state: State, account: Account): ReceiptBatches | null {
  const delivery = state.replyDelivery;
  if (!delivery || delivery.account !== accountOf(account)) return null;
  const confirmed = new Set(delivery.confirmedIds);
  const heldItems = new Set(state.items.map((i) => i.id));
  const localEvents = new Set<string>();
  for (const op of state.pending) if (op.localEventId) localEvents.add(op.localEventId);
  const eligible = new Set<string>();
  for (const event of state.events) {
    if (event.kind !== "reply" || event.actorId === account.personId) continue;
    if (!confirmed.has(event.id) || !heldItems.has(event.itemId) || localEvents.has(event.id)) continue;
    eligible.add(event.id);
  }
  const readIds = new Set(delivery.readIds);
  const receivedIds = new Set(delivery.receivedIds);
  const read: string[] = [];
  const inRead = new Set<string>();
  for (const id of delivery.readRequests) {
    if (read.length >= RECEIPT_BATCH) break;
    if (!eligible.has(id) || readIds.has(id) || inRead.has(id)) continue;
    inRead.add(id);
    read.push(id);
  }
  const delivered: string[] = [];
  const inDelivered = new Set<string>();
  for (const id of delivery.confirmedIds) {
    if (delivered.length >= RECEIPT_BATCH) break;
    if (!eligible.has(id) || receivedIds.has(id) || inRead.has(id) || inDelivered.has(id)) continue;
    inDelivered.add(id);
    delivered.push(id);
  }
  return { read, delivered };
}
