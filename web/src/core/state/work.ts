// Selectors of the work views: the person's arrangement of the queue, their sent work and its replies.
import type { Item, ItemEvent, Priority } from "@orvanet/shared";
import type { IdIndex } from "./id-index";
import type { State } from "./types";
import { accountKey } from "../records/accounts";

export interface QueuePreferences {
  account: string;
  pins: Set<string>;
  priorities: Map<string, Priority>;
  order: string[];
}

const PRIORITIES: ReadonlySet<string> = new Set(["high", "normal", "low"]);

/**
 * The account's pins, priorities and manual order, overlaid by its unconfirmed personal operations so that a
 * change shows before the service has it.
 */
export function queuePreferences(
  state: Pick<State, "meId" | "items" | "pending" | "personalPins" | "personalOrder">,
  companyId: string,
): QueuePreferences {
  const account = accountKey(companyId, state.meId);
  // Built only when there is a list to limit: most records hold no pins or order at all.
  let ofCompany: Set<string> | null = null;
  const limit = (list: unknown): string[] => {
    if (!Array.isArray(list) || list.length === 0) return [];
    if (!ofCompany) {
      ofCompany = new Set<string>();
      for (const item of state.items) if (item.companyId === companyId) ofCompany.add(item.id);
    }
    const known = ofCompany;
    return list.filter((id): id is string => typeof id === "string" && known.has(id));
  };
  const pins = new Set(limit(state.personalPins?.[account]));
  let order = limit(state.personalOrder?.[account]);
  const priorities = new Map<string, Priority>();
  for (const op of state.pending) {
    if (op.error !== undefined || op.companyId !== companyId || op.personId !== state.meId) continue;
    const payload = op.payload ?? {};
    if (op.kind === "set_order" && Array.isArray(payload.itemIds)) order = limit(payload.itemIds);
    else if (op.kind === "set_pin") {
      if (payload.pinned === true) pins.add(op.itemId);
      else pins.delete(op.itemId);
    } else if (op.kind === "set_priority" && typeof payload.priority === "string" && PRIORITIES.has(payload.priority)) {
      priorities.set(op.itemId, payload.priority as Priority);
    }
  }
  return { account, pins, priorities, order };
}

export interface AuthoredPosts {
  /** Sent work still going: held, travelling or in someone else's hands; newest first. */
  active: Item[];
  /** Sent work that closed, newest close first. */
  closed: Item[];
}

const newestFirst = (a: string | null | undefined, b: string | null | undefined): number =>
  (b ?? "") < (a ?? "") ? -1 : (b ?? "") > (a ?? "") ? 1 : 0;

// Several views ask the same questions of one record (the sidebar's counts, the queue, the sent list): each
// answer is worked out once per record list and reused until that list is replaced.
const posted = new WeakMap<readonly Item[], { meId: string; posts: AuthoredPosts }>();

/** This person's sent work. */
export function authoredPosts(state: Pick<State, "items" | "meId">, _now: string): AuthoredPosts {
  const kept = posted.get(state.items);
  if (kept && kept.meId === state.meId) return { active: kept.posts.active.slice(), closed: kept.posts.closed.slice() };
  const active: Item[] = [];
  const closed: Item[] = [];
  for (const item of state.items) {
    if (item.senderId !== state.meId) continue;
    if (item.state === "done") closed.push(item);
    else if (item.ownerId !== state.meId) active.push(item);
  }
  active.sort((a, b) => newestFirst(a.createdAt, b.createdAt));
  closed.sort((a, b) => newestFirst(a.closedAt, b.closedAt));
  posted.set(state.items, { meId: state.meId, posts: { active, closed } });
  return { active: active.slice(), closed: closed.slice() };
}

function seenKey(item: Item, meId: string): string {
  return `${accountKey(item.companyId, meId)}:${item.id}`;
}

interface ReplyFacts {
  meId: string;
  /** Items with a reply from someone else, and the newest such reply's time where the times are texts. */
  otherReply: Map<string, string | null>;
  /** Per item, the replies from others since this person's own last event. */
  awaiting: Map<string, number>;
  /** The items whose `awaiting` changed, in the order the events came; the facts grow, this log with them. */
  touched: string[];
}

const replyFacts = new WeakMap<readonly ItemEvent[], ReplyFacts>();
const itemMaps = new WeakMap<readonly Item[], Map<string, Item>>();

/** Whether `next` is `prev` with more entries after it: the usual change of the event list (a reply, a pull). */
export function grewFrom<T>(prev: readonly T[], next: readonly T[]): boolean {
  if (next.length < prev.length) return false;
  for (let i = 0; i < prev.length; i++) if (prev[i] !== next[i]) return false;
  return true;
}

// The facts of the last event list asked about, carried on to the next one when that one only grew: only the
// new events are read. The facts then belong to the new list alone.
let lastFacts: { events: readonly ItemEvent[]; facts: ReplyFacts } | null = null;

function addFacts(facts: ReplyFacts, events: readonly ItemEvent[], from: number): void {
  const { meId, otherReply, awaiting, touched } = facts;
  const logged = from > 0;
  for (let i = from; i < events.length; i++) {
    const event = events[i]!;
    if (event.actorId === meId) {
      if (awaiting.delete(event.itemId) && logged) touched.push(event.itemId);
      continue;
    }
    if (event.kind !== "reply") continue;
    if (logged) touched.push(event.itemId);
    awaiting.set(event.itemId, (awaiting.get(event.itemId) ?? 0) + 1);
    const at = typeof event.createdAt === "string" ? event.createdAt : null;
    const newest = otherReply.get(event.itemId);
    if (newest === undefined || (at !== null && (newest === null || at > newest))) otherReply.set(event.itemId, at);
  }
}

function factsOf(events: readonly ItemEvent[], meId: string): ReplyFacts {
  const kept = replyFacts.get(events);
  if (kept && kept.meId === meId) return kept;
  let facts: ReplyFacts;
  const last = lastFacts;
  if (
    last !== null &&
    last.facts.meId === meId &&
    replyFacts.get(last.events) === last.facts &&
    grewFrom(last.events, events)
  ) {
    facts = last.facts;
    replyFacts.delete(last.events);
    addFacts(facts, events, last.events.length);
  } else {
    facts = { meId, otherReply: new Map(), awaiting: new Map(), touched: [] };
    addFacts(facts, events, 0);
  }
  replyFacts.set(events, facts);
  lastFacts = { events, facts };
  return facts;
}

// The ids of the last item list asked about, carried on to the next when that one holds the same ids in the same
// places (an item changed, as Done and Take it do) or more after them.
let lastIds: { items: readonly Item[]; ids: Set<string> } | null = null;
const idSets = new WeakMap<readonly Item[], Set<string>>();

/** The ids of these items; followed from the list asked about before when only items changed or arrived. */
export function itemIds(items: readonly Item[]): Set<string> {
  const kept = idSets.get(items);
  if (kept) return kept;
  let ids: Set<string> | null = null;
  const last = lastIds;
  if (last !== null && idSets.get(last.items) === last.ids && items.length >= last.items.length) {
    const prev = last.items;
    let same = true;
    for (let i = 0; i < prev.length && same; i++) same = prev[i] === items[i] || prev[i]!.id === items[i]!.id;
    if (same) {
      ids = last.ids;
      idSets.delete(prev);
      for (let i = prev.length; i < items.length; i++) ids.add(items[i]!.id);
    }
  }
  ids ??= new Set(items.map((item) => item.id));
  idSets.set(items, ids);
  lastIds = { items, ids };
  return ids;
}

function itemMap(items: readonly Item[]): Map<string, Item> {
  let map = itemMaps.get(items);
  if (!map) {
    map = new Map(items.map((i) => [i.id, i]));
    itemMaps.set(items, map);
  }
  return map;
}

/**
 * The items among these whose replies from others this person has not seen. With the store's id index of this
 * very record, only these items' own events are read: the first screen over a large record asks for the few
 * items of the queue, not for a walk over every event.
 */
export function itemsWithUnreadReplies(
  state: Pick<State, "items" | "events" | "meId" | "conversationSeen">,
  itemIds: Iterable<string>,
  index: IdIndex | null = null,
): Set<string> {
  const out = new Set<string>();
  const indexed =
    index !== null && index.items === state.items && index.events === state.events && index.eventsByItem !== null;
  const facts = indexed ? null : factsOf(state.events, state.meId);
  if (facts && facts.otherReply.size === 0) return out;
  const items = indexed ? null : itemMap(state.items);
  for (const id of itemIds) {
    const newest = facts ? facts.otherReply.get(id) : newestOtherReply(index!, state.events, id, state.meId);
    if (newest === undefined) continue;
    const at = items ? undefined : index!.itemAt.get(id);
    const item = items ? items.get(id) : at === undefined ? undefined : state.items[at];
    if (!item) continue;
    const seen = state.conversationSeen?.[seenKey(item, state.meId)];
    if (seen === undefined || (newest !== null && newest > seen)) out.add(id);
  }
  return out;
}

/** The newest reply from someone else on one item, from its own events: none, a time, or null where none is a text. */
function newestOtherReply(
  index: IdIndex,
  events: readonly ItemEvent[],
  itemId: string,
  meId: string,
): string | null | undefined {
  let newest: string | null | undefined;
  for (const id of index.eventsByItem!.get(itemId) ?? []) {
    const event = events[index.eventAt.get(id)!]!;
    if (event.actorId === meId || event.kind !== "reply") continue;
    const at = typeof event.createdAt === "string" ? event.createdAt : null;
    if (newest === undefined || (at !== null && (newest === null || at > newest))) newest = at;
  }
  return newest;
}

// The last answer, carried on while the facts only grew and the sent list holds the same items: only the items the
// new events touched are looked at again. The answer depends on the sent items' ids alone.
let lastWaiting: {
  facts: ReplyFacts;
  seen: number;
  sent: readonly Item[];
  ids: Set<string>;
  waiting: Map<string, number>;
} | null = null;

// The same items in the same places, any of them perhaps changed (an item taken, moved to another subject).
function sameItems(a: readonly Item[], b: readonly Item[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i] && a[i]!.id !== b[i]!.id) return false;
  return true;
}

/** Sent items whose latest replies came from others after this person last spoke: how many wait, in no set order. */
export function repliesAwaitingYou(
  state: Pick<State, "events" | "meId">,
  sent: readonly Item[],
): ReadonlyMap<string, number> {
  const facts = factsOf(state.events, state.meId);
  const { awaiting, touched } = facts;
  const last = lastWaiting;
  if (last !== null && last.facts === facts && sameItems(last.sent, sent)) {
    if (last.seen === touched.length) {
      last.sent = sent;
      return last.waiting;
    }
    // A new map: an answer handed out before stays as it was.
    const waiting = new Map(last.waiting);
    for (let i = last.seen; i < touched.length; i++) {
      const id = touched[i]!;
      if (!last.ids.has(id)) continue;
      const count = awaiting.get(id);
      if (count === undefined) waiting.delete(id);
      else waiting.set(id, count);
    }
    lastWaiting = { ...last, sent, seen: touched.length, waiting };
    return waiting;
  }
  const waiting = new Map<string, number>();
  const ids = new Set<string>();
  for (const item of sent) {
    ids.add(item.id);
    const count = awaiting.get(item.id);
    if (count !== undefined) waiting.set(item.id, count);
  }
  lastWaiting = { facts, seen: touched.length, sent, ids, waiting };
  return waiting;
}
