// Checks of the service's answers before anything in them is used. A value read from outside is never trusted
// for its shape: a malformed entry is left out, a malformed answer is reported as such.
import { isRecord, type Item, type ItemEvent } from "@orvanet/shared";
import type { CreateItemResult, OpsAnswer, OpResult, SyncResponse } from "../api/types";

export { isRecord };

const isText = (value: unknown): value is string => typeof value === "string";
const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

export function isItem(value: unknown): value is Item {
  return (
    isRecord(value) &&
    isText(value.id) &&
    value.id !== "" &&
    isText(value.companyId) &&
    isText(value.senderId) &&
    isText(value.state) &&
    isNumber(value.version)
  );
}

export function isItemEvent(value: unknown): value is ItemEvent {
  return (
    isRecord(value) &&
    isText(value.id) &&
    value.id !== "" &&
    isText(value.itemId) &&
    isText(value.kind) &&
    (value.data === undefined || value.data === null || isRecord(value.data))
  );
}

/** An event's data, or an empty record when it has none. */
export function dataOf(event: ItemEvent): Record<string, unknown> {
  return isRecord(event.data) ? event.data : {};
}

/** A counter of the service: a whole number of at least 0. */
export function isCursor(value: unknown): value is number {
  return typeof value === "number" && Number.isSafeInteger(value) && value >= 0;
}

/** An optional list of the answer: absent (or null), or a list. Anything else makes the whole answer unsound. */
const optionalList = (value: unknown): boolean => value === undefined || value === null || Array.isArray(value);

const texts = (value: unknown): string[] | undefined => (Array.isArray(value) ? value.filter(isText) : undefined);

function records<T>(value: unknown, keep: (entry: Record<string, unknown>) => boolean): T[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return value.filter((entry): entry is Record<string, unknown> => isRecord(entry) && keep(entry)) as unknown as T[];
}

const OPTIONAL_LISTS = [
  "readableItemIds",
  "notifications",
  "pinnedItemIds",
  "orderedItemIds",
  "replyReceipts",
  "receivedReplyIds",
  "readReplyIds",
  "reactions",
  "agentRuns",
  "placementSuggestions",
  "subjectSplits",
] as const;

/**
 * Whether a pull answer's envelope is sound: a cursor that is a whole number of at least 0, lists of items and
 * events, every optional list a list when it is there, and a map (when not null) of lists of subjects and people.
 * An answer that is not is refused whole: nothing of it is merged and its cursor is not taken.
 */
function soundEnvelope(value: Record<string, unknown>): boolean {
  if (!isCursor(value.cursor) || !Array.isArray(value.items) || !Array.isArray(value.events)) return false;
  if (!OPTIONAL_LISTS.every((key) => optionalList(value[key]))) return false;
  const map = value.map;
  if (map !== undefined && map !== null && !(isRecord(map) && Array.isArray(map.areas) && Array.isArray(map.people)))
    return false;
  return value.settings === undefined || value.settings === null || isRecord(value.settings);
}

/**
 * A pull answer with its lists checked, or null when its envelope is not sound (see `soundEnvelope`). Optional
 * lists that are missing stay missing (they mean "unchanged"); single entries of the wrong shape are left out.
 */
export function readSyncResponse(value: unknown): SyncResponse | null {
  if (!isRecord(value) || !soundEnvelope(value)) return null;
  const out: SyncResponse = {
    cursor: value.cursor as number,
    snapshot: value.snapshot === true,
    items: (value.items as unknown[]).filter(isItem),
    events: (value.events as unknown[]).filter(isItemEvent),
    map: isRecord(value.map) ? (value.map as SyncResponse["map"]) : null,
    settings: isRecord(value.settings) ? (value.settings as unknown as SyncResponse["settings"]) : null,
  };
  if ("companyLogoVersion" in value && (value.companyLogoVersion === null || isText(value.companyLogoVersion))) {
    out.companyLogoVersion = value.companyLogoVersion;
  }
  const readable = texts(value.readableItemIds);
  if (readable) out.readableItemIds = readable;
  const notifications = records<NonNullable<SyncResponse["notifications"]>[number]>(
    value.notifications,
    (n) => isText(n.id) && isText(n.itemId) && isText(n.at),
  );
  if (notifications) out.notifications = notifications;
  const pins = texts(value.pinnedItemIds);
  if (pins) out.pinnedItemIds = pins;
  const order = texts(value.orderedItemIds);
  if (order) out.orderedItemIds = order;
  const receipts = records<NonNullable<SyncResponse["replyReceipts"]>[number]>(value.replyReceipts, (r) =>
    isText(r.replyEventId),
  );
  if (receipts) out.replyReceipts = receipts;
  const received = texts(value.receivedReplyIds);
  if (received) out.receivedReplyIds = received;
  const read = texts(value.readReplyIds);
  if (read) out.readReplyIds = read;
  const reactions = records<NonNullable<SyncResponse["reactions"]>[number]>(
    value.reactions,
    (r) => isText(r.replyEventId) && isText(r.personId) && isText(r.emoji),
  );
  if (reactions) out.reactions = reactions;
  const runs = records<NonNullable<SyncResponse["agentRuns"]>[number]>(value.agentRuns, (r) => isText(r.itemId));
  if (runs) out.agentRuns = runs;
  const placements = records<NonNullable<SyncResponse["placementSuggestions"]>[number]>(
    value.placementSuggestions,
    () => true,
  );
  if (placements) out.placementSuggestions = placements;
  const splits = records<NonNullable<SyncResponse["subjectSplits"]>[number]>(value.subjectSplits, () => true);
  if (splits) out.subjectSplits = splits;
  return out;
}

const OP_STATUSES = new Set(["applied", "duplicate", "superseded", "refused"]);

/**
 * The /ops answer with its results checked, or null when its envelope is not sound (a cursor that is no whole
 * number of at least 0, results that are no list). Changes whose own envelope is unsound count as none: a pull
 * then brings them.
 */
export function readOpsAnswer(value: unknown): OpsAnswer | null {
  if (!isRecord(value) || !isCursor(value.cursor) || !Array.isArray(value.results)) return null;
  const results: OpResult[] = [];
  for (const entry of value.results) {
    if (!isRecord(entry) || !isText(entry.id) || !OP_STATUSES.has(entry.status as string)) continue;
    const result: OpResult = { id: entry.id, status: entry.status as OpResult["status"] };
    if (isItem(entry.item)) result.item = entry.item;
    if (isText(entry.reason)) result.reason = entry.reason;
    results.push(result);
  }
  const answer: OpsAnswer = { results, cursor: value.cursor };
  const sync = value.sync === undefined ? null : readSyncResponse(value.sync);
  if (sync) answer.sync = sync;
  return answer;
}

/** The create answer, or null when it is not one this client can act on. */
export function readCreateResult(value: unknown): CreateItemResult | null {
  if (!isRecord(value) || !isText(value.kind)) return null;
  if (value.kind === "refused") return { kind: "refused", reason: isText(value.reason) ? value.reason : "" };
  if (value.kind === "clarify") {
    if (!isText(value.question) || !Array.isArray(value.options)) return null;
    const options = value.options
      .filter((o): o is Record<string, unknown> => isRecord(o) && isText(o.label) && isText(o.areaId))
      .map((o) => ({ label: o.label as string, areaId: o.areaId as string }));
    return { kind: "clarify", question: value.question, options };
  }
  // "routed", "held", and any kind this client does not know yet: the service placed the item somewhere.
  if (!isItem(value.item)) return null;
  if (value.kind === "routed") {
    return {
      kind: "routed",
      item: value.item,
      ownerName: isText(value.ownerName) ? value.ownerName : "",
      areaName: isText(value.areaName) ? value.areaName : "",
      arrivesAt: isText(value.arrivesAt) ? value.arrivesAt : null,
    };
  }
  return { kind: "held", item: value.item, degraded: value.degraded === true };
}
