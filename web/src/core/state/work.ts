// Selectors of the work views: the person's arrangement of the queue, their sent work and its replies.
import type { Item, Priority } from "@orvanet/shared";
import type { State } from "./types";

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
  companyId: string
): QueuePreferences {
  const account = `${companyId}:${state.meId}`;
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

/** This person's sent work. */
export function authoredPosts(state: Pick<State, "items" | "meId">, _now: string): AuthoredPosts {
  const active: Item[] = [];
  const closed: Item[] = [];
  for (const item of state.items) {
    if (item.senderId !== state.meId) continue;
    if (item.state === "done") closed.push(item);
    else if (item.ownerId !== state.meId) active.push(item);
  }
  active.sort((a, b) => newestFirst(a.createdAt, b.createdAt));
  closed.sort((a, b) => newestFirst(a.closedAt, b.closedAt));
  return { active, closed };
}

function seenKey(item: Item, meId: string): string {
  return `${item.companyId}:${meId}:${item.id}`;
}

/** The items among these whose replies from others this person has not seen. */
export function itemsWithUnreadReplies(
  state: Pick<State, "items" | "events" | "meId" | "conversationSeen">,
  itemIds: Iterable<string>
): Set<string> {
  const out = new Set<string>();
  // Replies are few next to items: the lookups are built on the first one.
  let wanted: Set<string> | null = null;
  let items: Map<string, Item> | null = null;
  for (const event of state.events) {
    if (event.kind !== "reply" || event.actorId === state.meId || out.has(event.itemId)) continue;
    wanted ??= new Set(itemIds);
    if (!wanted.has(event.itemId)) continue;
    items ??= new Map(state.items.map((i) => [i.id, i]));
    const item = items.get(event.itemId);
    if (!item) continue;
    const seen = state.conversationSeen?.[seenKey(item, state.meId)];
    if (seen === undefined || event.createdAt > seen) out.add(event.itemId);
  }
  return out;
}

/** Sent items whose latest replies came from others after this person last spoke: how many wait. */
export function repliesAwaitingYou(
  state: Pick<State, "events" | "meId">,
  sent: readonly Item[]
): Map<string, number> {
  const ids = new Set(sent.map((i) => i.id));
  const waiting = new Map<string, number>();
  for (const event of state.events) {
    if (!ids.has(event.itemId)) continue;
    if (event.actorId === state.meId) waiting.delete(event.itemId);
    else if (event.kind === "reply") waiting.set(event.itemId, (waiting.get(event.itemId) ?? 0) + 1);
  }
  return waiting;
}
