// Which news rings now, and as which batches: urgent arrivals alone and at once, everything else as one batch
// after a quiet minute, held while the person is in focus hours; and when the plan will next change by time
// alone. Pure: it changes and remembers nothing.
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
  /**
   * When the device first counted a piece of news dated just ahead of its clock as now, by receipt id (from the
   * plans' `aheadIds`): its quiet minute goes on counting from then, not from the instant the service gave it.
   */
  firstDue?: ReadonlyMap<string, number>;
}

export const GROUP_QUIET_MS = 60_000;

/**
 * How far ahead of the device's clock an instant may lie and still count as now: a service whose clock runs a
 * little ahead must not hold urgent news back. News dated further ahead waits until it is within this of now.
 */
export const CLOCK_SKEW_MS = 60_000;

/**
 * News older than this never rings, and its receipts are dropped (so the receipts stay bounded while news that
 * leaves the device for a while and comes back still rings once).
 */
export const RECEIPT_MAX_AGE_MS = 30 * 86_400_000;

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
  /** The latest instant of its news (`at`), in ms. */
  instantMs: number;
  /** The same as the device's clock counts it: an instant just ahead counts as now. */
  atMs: number;
  order: number;
  // What the batch already holds: a stream that never pauses for its quiet minute keeps one batch growing.
  heldItems: Set<string>;
  heldReceipts: Set<string>;
}

export interface NotificationPlan {
  /** The batches to ring now, oldest first. */
  batches: NotificationBatch[];
  /**
   * When the plan next changes by time alone (ms), or null: the held ordinary batch's quiet minute ending, or
   * news dated ahead coming within reach. Focus hours ending is not counted here.
   */
  nextAt: number | null;
  /** The receipts of news dated ahead of the clock that this plan counted as now, rung or held. */
  aheadIds: string[];
}

/** The batches to ring at `now`, and when to plan again. */
export function planNotifications(
  items: readonly NotificationItem[],
  notices: readonly DueNotice[],
  meId: string,
  now: string | number,
  seenIds: Iterable<string>,
  quiet: NotificationQuiet,
): NotificationPlan {
  const nowMs = typeof now === "number" ? now : parseInstant(now);
  if (nowMs === null) return { batches: [], nextAt: null, aheadIds: [] };
  const seen = new Set(seenIds);
  const batches = new Map<string, Building>();
  const aheadIds: string[] = [];
  let nextAt: number | null = null;
  const later = (at: number) => {
    nextAt = nextAt === null ? at : Math.min(nextAt, at);
  };

  const add = (
    receiptId: string,
    itemId: string,
    instant: string,
    dealtAt: string,
    urgent: boolean,
    count: keyof BatchCounts | "arrived",
  ) => {
    if (seen.has(receiptId)) return;
    const at = parseInstant(instant);
    if (at === null) return;
    if (at > nowMs + CLOCK_SKEW_MS) {
      later(at - CLOCK_SKEW_MS);
      return;
    }
    const dealt = parseInstant(dealtAt);
    if (dealt !== null && dealt < nowMs - RECEIPT_MAX_AGE_MS) return;
    // A service clock a little ahead must not hold news back: the instant counts as the moment the device first
    // took it as due, on this pass and on later ones.
    if (at > nowMs) aheadIds.push(receiptId);
    const atMs = Math.min(at, nowMs, quiet.firstDue?.get(receiptId) ?? Infinity);
    const key = urgent ? `urgent:${instant}` : "batch";
    let batch = batches.get(key);
    if (!batch) {
      batch = {
        at: instant,
        instantMs: at,
        atMs,
        order: batches.size,
        urgent,
        itemIds: [],
        receiptIds: [],
        counts: { arrived: 0, replies: 0, mentions: 0, completed: 0, handed: 0 },
        heldItems: new Set(),
        heldReceipts: new Set(),
      };
      batches.set(key, batch);
    }
    if (at > batch.instantMs) {
      batch.instantMs = at;
      batch.at = instant;
    }
    batch.atMs = Math.max(batch.atMs, atMs);
    if (!batch.heldItems.has(itemId)) {
      batch.heldItems.add(itemId);
      batch.itemIds.push(itemId);
    }
    if (!batch.heldReceipts.has(receiptId)) {
      batch.heldReceipts.add(receiptId);
      batch.receiptIds.push(receiptId);
      batch.counts[count]++;
    }
  };

  for (const item of items) {
    const mine = item.ownerId === meId || (item.ownerId == null && (item.eligibleOwnerIds ?? []).includes(meId));
    if (!mine || item.state !== "open" || item.deliveredAt == null || item.senderId === meId) continue;
    add(
      deliveryReceipt(item.id, item.deliveredAt),
      item.id,
      item.deliverAt ?? "",
      item.deliveredAt,
      item.urgent === true,
      "arrived",
    );
  }
  for (const notice of notices)
    add(noticeReceipt(notice.id), notice.itemId, notice.at, notice.at, false, countOf(notice.kind));

  const ordinary = batches.get("batch");
  const groupMs = quiet.groupMs ?? GROUP_QUIET_MS;
  if (ordinary && (quiet.focused || ordinary.atMs > nowMs - groupMs)) {
    batches.delete("batch");
    if (!quiet.focused) later(ordinary.atMs + groupMs);
  }

  return {
    batches: [...batches.values()]
      .sort((a, b) => a.atMs - b.atMs || a.order - b.order)
      .map(
        ({ atMs: _at, instantMs: _instant, order: _order, heldItems: _items, heldReceipts: _receipts, ...batch }) =>
          batch,
      ),
    nextAt,
    aheadIds,
  };
}

/** The batches to ring at `now`, oldest first. */
export function collectNotificationBatches(...args: Parameters<typeof planNotifications>): NotificationBatch[] {
  return planNotifications(...args).batches;
}
