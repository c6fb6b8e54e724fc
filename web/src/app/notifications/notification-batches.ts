// Which news rings now, and as which batches: urgent arrivals alone and at once, everything else as one batch
// after a quiet minute, held while the person is in focus hours. Pure: it changes and remembers nothing.
import { parseInstant } from "@orvanet/shared";
import type { Item } from "@orvanet/shared";

/** A piece of news from the service's pull answer, already limited to this person. */
export interface DueNotice {
  id: string;
  itemId: string;
  at: string;
  /** `reply` when absent; "orvanet" is the completion of work this person sent. */
  kind?: string;
}

export type NotificationItem = Pick<
  Item,
  "id" | "senderId" | "ownerId" | "eligibleOwnerIds" | "state" | "urgent" | "deliverAt" | "deliveredAt"
>;

export interface BatchCounts {
  arrived: number;
  replies: number;
  mentions: number;
  completed: number;
  handed: number;
}

export interface NotificationBatch {
  at: string;
  urgent: boolean;
  itemIds: string[];
  receiptIds: string[];
  counts: BatchCounts;
}

export interface NotificationQuiet {
  focused: boolean;
  groupMs?: number;
}

export const GROUP_QUIET_MS = 60_000;

/** The notice kind that marks work this person sent as completed by someone else. */
export const COMPLETED_KIND = "orvanet";

export function deliveryReceipt(itemId: string, deliveredAt: string): string {
  return `delivery:${itemId}:${deliveredAt}`;
}

export function noticeReceipt(noticeId: string): string {
  return `reply:${noticeId}`;
}

function countOf(kind: string | undefined): keyof BatchCounts {
  if (kind === "mention") return "mentions";
  if (kind === COMPLETED_KIND) return "completed";
  if (kind === "handed") return "handed";
  return "replies";
}

interface Building extends NotificationBatch {
  atMs: number;
  order: number;
}

/** The batches to ring at `now`, oldest first. */
export function collectNotificationBatches(
  items: readonly NotificationItem[],
  notices: readonly DueNotice[],
  meId: string,
  now: string | number,
  seenIds: Iterable<string>,
  quiet: NotificationQuiet
): NotificationBatch[] {
  const nowMs = typeof now === "number" ? now : parseInstant(now);
  if (nowMs === null) return [];
  const seen = new Set(seenIds);
  const batches = new Map<string, Building>();

  const add = (receiptId: string, itemId: string, instant: string, urgent: boolean, count: keyof BatchCounts | "arrived") => {
    if (seen.has(receiptId)) return;
    const at = parseInstant(instant);
    if (at === null || at > nowMs) return;
    const key = urgent ? `urgent:${instant}` : "batch";
    let batch = batches.get(key);
    if (!batch) {
      batch = {
        at: instant,
        atMs: at,
        order: batches.size,
        urgent,
        itemIds: [],
        receiptIds: [],
        counts: { arrived: 0, replies: 0, mentions: 0, completed: 0, handed: 0 }
      };
      batches.set(key, batch);
    }
    if (at > batch.atMs) {
      batch.atMs = at;
      batch.at = instant;
    }
    if (!batch.itemIds.includes(itemId)) batch.itemIds.push(itemId);
    if (!batch.receiptIds.includes(receiptId)) {
      batch.receiptIds.push(receiptId);
      batch.counts[count]++;
    }
  };

  for (const item of items) {
    const mine = item.ownerId === meId || (item.ownerId == null && (item.eligibleOwnerIds ?? []).includes(meId));
    if (!mine || item.state !== "open" || item.deliveredAt == null || item.senderId === meId) continue;
    add(deliveryReceipt(item.id, item.deliveredAt), item.id, item.deliverAt ?? "", item.urgent === true, "arrived");
  }
  for (const notice of notices) add(noticeReceipt(notice.id), notice.itemId, notice.at, false, countOf(notice.kind));

  const ordinary = batches.get("batch");
  const groupMs = quiet.groupMs ?? GROUP_QUIET_MS;
  if (ordinary && (quiet.focused || ordinary.atMs > nowMs - groupMs)) batches.delete("batch");

  return [...batches.values()]
    .sort((a, b) => a.atMs - b.atMs || a.order - b.order)
    .map(({ atMs: _at, order: _order, ...batch }) => batch);
}
