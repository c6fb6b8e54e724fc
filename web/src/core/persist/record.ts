// The persisted record: the durable part of the state, written whole with its keys in a fixed order, with the
// retention rules every save applies.
import { DAY_MS, formatInstant, parseInstant, type Item } from "@orvanet/shared";
import type { SavedField, State } from "../state";
import { RECORD_KEYS } from "../state/fields";
import { RECORD_VERSION } from "./recovery";
import { objectText, type RecordText } from "./record-text";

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

// The kept list of the last save, reused while its inputs are the same lists and the clock has not reached the
// first moment at which any of its rules would decide otherwise: an unchanged list keeps its text (record-text).
interface Kept<T> {
  inputs: readonly unknown[];
  list: T;
  from: number;
  until: number;
}

function reuse<T>(last: Kept<T> | null, inputs: readonly unknown[], now: number): T | null {
  // A clock set back may bring back what the rules dropped.
  if (last === null || now < last.from || now >= last.until || last.inputs.length !== inputs.length) return null;
  for (let i = 0; i < inputs.length; i++) if (last.inputs[i] !== inputs[i]) return null;
  return last.list;
}

// The first time after now at which "now - t < limit" turns false for a parseable t; Infinity when it never does.
function closeExpiry(closedAt: string | null | undefined, now: number): number {
  const t = parseInstant(closedAt);
  return t !== null && now - t < CLOSED_KEEP_MS ? t + CLOSED_KEEP_MS : Infinity;
}

let lastItems: Kept<State["items"]> | null = null;

function keptItems(state: State, now: number): State["items"] {
  const inputs = [state.items, state.pending];
  const again = reuse(lastItems, inputs, now);
  if (again) return again;
  const named = new Set<string>();
  for (const op of state.pending) named.add(op.itemId);
  let until = Infinity;
  const list = state.items.filter((item) => {
    if (named.has(item.id) || item.state !== "done") return true;
    if (!closedWithin(item.closedAt, now)) return false;
    until = Math.min(until, closeExpiry(item.closedAt, now));
    return true;
  });
  // Every item kept: the state's own list, whose text a save before may have kept already.
  const items = list.length === state.items.length ? state.items : list;
  lastItems = { inputs, list: items, from: now, until };
  return items;
}

let lastReactions: Kept<State["reactions"]> | null = null;

function keptReactions(state: State): State["reactions"] {
  if (!state.reactions) return state.reactions;
  if (state.reactions.length === 0) return state.reactions;
  const inputs = [state.reactions, state.items, state.events];
  const again = reuse(lastReactions, inputs, -Infinity);
  if (again) return again;
  const itemIds = new Set(state.items.map((item) => item.id));
  const replies = new Set<string>();
  for (const event of state.events) if (itemIds.has(event.itemId)) replies.add(event.id);
  const list = state.reactions.filter((reaction) => replies.has(reaction.replyEventId));
  const reactions = list.length === state.reactions.length ? state.reactions : list;
  lastReactions = { inputs, list: reactions, from: -Infinity, until: Infinity };
  return reactions;
}

let lastRouting: Kept<NonNullable<State["routingLearning"]>> | null = null;

function keptRouting(state: State, now: number): NonNullable<State["routingLearning"]> {
  const examples = state.routingLearning ?? [];
  if (examples.length === 0) return [];
  const inputs = [examples, state.items, state.events, state.people];
  const again = reuse(lastRouting, inputs, now);
  if (again) return again;
  // The rules turn at an example's own time (no longer in the future), 90 days after it, and 30 days after its
  // source closed.
  let until = Infinity;
  const turns = (at: number): void => {
    if (at > now) until = Math.min(until, at);
  };
  for (const example of examples) {
    const t = parseInstant(example.updatedAt);
    if (t !== null) {
      turns(t);
      turns(t + ROUTING_KEEP_MS + 1);
    }
  }
  const items = new Map<string, Item>();
  for (const item of state.items) if (!items.has(item.id)) items.set(item.id, item);
  const withdrawn = new Set<string>();
  for (const event of state.events) {
    if (event.kind === "closed" && event.data?.withdrawn === true) withdrawn.add(event.itemId);
  }
  const activeSender = (item: Item): boolean =>
    state.people.some((p) => p.id === item.senderId && p.companyId === item.companyId && p.deactivatedAt == null);
  const list = examples.filter((example) => {
    const t = parseInstant(example.updatedAt);
    const source = items.get(example.sourceId);
    if (source?.state === "done") turns(closeExpiry(source.closedAt, now));
    if (t === null || now - t > ROUTING_KEEP_MS || t > now) return false;
    if (!source || source.visibility === "private" || source.areaId !== example.areaId) return false;
    if (!activeSender(source)) return false;
    if (source.state === "done" && !closedWithin(source.closedAt, now)) return false;
    return !withdrawn.has(source.id);
  });
  const routing = list.length === examples.length ? examples : list;
  lastRouting = { inputs, list: routing, from: now, until };
  return routing;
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
  return objectText(record).text;
}

/** The record's text with its length in UTF-8, the measure of the shell's limit. */
export function recordText(record: Persisted): RecordText {
  return objectText(record);
}

/** The most text the shell seals into one store. */
export const RECORD_TEXT_LIMIT = 134_217_728;
