// The persisted record: the durable part of the state, written whole with its keys in a fixed order, with the
// retention rules every save applies.
import { DAY_MS, formatInstant, parseInstant, type Item } from "@orvanet/shared";
import type { SavedField, State } from "../state";
import { RECORD_KEYS } from "../state/fields";
import { RECORD_VERSION } from "./recovery";

/** The saved record: the saved fields of the state table, in its order, and the record's own keys. */
export type Persisted = Pick<State, SavedField> & {
  apiOrigin: string;
  version: number;
  routingLearning: NonNullable<State["routingLearning"]>;
  savedAt: string;
  /** Keys of older or newer clients pass through a load untouched; the next save drops them. */
  [key: string]: unknown;
};

const ROUTING_KEEP_MS = 90 * DAY_MS;
const CLOSED_KEEP_MS = 30 * DAY_MS;

// "now - t < limit" with an unparseable time failing the comparison.
function closedWithin(closedAt: string | null | undefined, now: number): boolean {
  const t = parseInstant(closedAt);
  return t !== null && now - t < CLOSED_KEEP_MS;
}

function keptItems(state: State, now: number): State["items"] {
  const named = new Set<string>();
  for (const op of state.pending) named.add(op.itemId);
  return state.items.filter((item) => named.has(item.id) || item.state !== "done" || closedWithin(item.closedAt, now));
}

function keptReactions(state: State): State["reactions"] {
  if (!state.reactions) return state.reactions;
  const itemIds = new Set(state.items.map((item) => item.id));
  const replies = new Set<string>();
  for (const event of state.events) if (itemIds.has(event.itemId)) replies.add(event.id);
  return state.reactions.filter((reaction) => replies.has(reaction.replyEventId));
}

function keptRouting(state: State, now: number): NonNullable<State["routingLearning"]> {
  const examples = state.routingLearning ?? [];
  if (examples.length === 0) return [];
  const items = new Map<string, Item>();
  for (const item of state.items) if (!items.has(item.id)) items.set(item.id, item);
  const withdrawn = new Set<string>();
  for (const event of state.events) {
    if (event.kind === "closed" && event.data?.withdrawn === true) withdrawn.add(event.itemId);
  }
  const activeSender = (item: Item): boolean =>
    state.people.some((p) => p.id === item.senderId && p.companyId === item.companyId && p.deactivatedAt == null);
  return examples.filter((example) => {
    const t = parseInstant(example.updatedAt);
    if (t === null || now - t > ROUTING_KEEP_MS || t > now) return false;
    const source = items.get(example.sourceId);
    if (!source || source.visibility === "private" || source.areaId !== example.areaId) return false;
    if (!activeSender(source)) return false;
    if (source.state === "done" && !closedWithin(source.closedAt, now)) return false;
    return !withdrawn.has(source.id);
  });
}

// Bytes the service already holds are not kept on the device: a record that grew with every attachment ever
// sent would in the end outgrow what the shell can store, and every save after that would fail. The entry
// stays, so the file is still known as uploaded.
function keptFiles(files: State["localFiles"]): State["localFiles"] {
  if (!files) return files;
  return files.map((file) => (file.uploaded === true && file.base64 !== "" ? { ...file, base64: "" } : file));
}

/** The record a save writes for this state; every key in its place, absent values left out when serialised. */
export function buildRecord(state: State, cursor: number, apiOrigin: string, now: number): Persisted {
  // Values a save does not take from the state as they are.
  const written: Partial<Record<(typeof RECORD_KEYS)[number], unknown>> = {
    reactions: keptReactions(state),
    apiOrigin,
    routingLearning: keptRouting(state, now),
    localFiles: keptFiles(state.localFiles),
    version: RECORD_VERSION,
    cursor,
    items: keptItems(state, now),
    savedAt: formatInstant(now),
  };
  const record: Record<string, unknown> = {};
  for (const key of RECORD_KEYS) record[key] = key in written ? written[key] : state[key as SavedField];
  return record as Persisted;
}

/** The record's text: compact JSON, keys in the order of the state table. */
export function serialiseRecord(record: Persisted): string {
  return JSON.stringify(record);
}

/** The most text the shell seals into one store. */
export const RECORD_TEXT_LIMIT = 134_217_728;
