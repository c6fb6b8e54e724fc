// What the frame computes from the visible (access-scoped) state: the sidebar counts, the top bar's search and the
// archive. Only the visible state is read, so nothing out of this person's reach is counted, listed or opened.
import type { Area, Item, ItemEvent, Person } from "@orvanet/shared";
import {
  authoredPosts,
  fold,
  grewFrom,
  itemIds,
  itemsWithUnreadReplies,
  matchingPosts,
  repliesAwaitingYou,
  type State,
} from "../../core/state";
import { arrangeQueue } from "../queue";
import { accountKey } from "../../core/records/accounts";

export interface SidebarCounts {
  queueCount: number;
  queueNew: number;
  sentCount: number;
  sentNew: number;
}

type CountView = Parameters<typeof arrangeQueue>[0] & Pick<State, "events" | "conversationSeen" | "people">;

const accountOf = (view: Pick<State, "people" | "meId">): { companyId: string; key: string } | null => {
  const me = view.people.find((p) => p.id === view.meId);
  return me ? { companyId: me.companyId, key: accountKey(me.companyId, me.id) } : null;
};

export function sidebarCounts(view: CountView, now: string): SidebarCounts {
  const account = accountOf(view);
  if (!account) return { queueCount: 0, queueNew: 0, sentCount: 0, sentNew: 0 };
  const hidden = new Set(view.hiddenItemIds?.[account.key] ?? []);
  const queue = arrangeQueue(view, account.companyId, now).items;
  const sent = authoredPosts(view, now).active.filter((item) => !hidden.has(item.id));
  const queued = new Set(queue.map((item) => item.id));
  const waiting = [...repliesAwaitingYou(view, sent).keys()].filter((id) => !queued.has(id));
  return {
    queueCount: queue.length + waiting.length,
    queueNew: itemsWithUnreadReplies(view, [...queued]).size + waiting.length,
    sentCount: sent.length,
    sentNew: itemsWithUnreadReplies(
      view,
      sent.map((item) => item.id),
    ).size,
  };
}

export type SearchHit =
  | { kind: "person"; id: string; person: Person }
  | { kind: "subject"; id: string; area: Area }
  | { kind: "post"; id: string; item: Item };

const SEARCH_LIMIT = 8;

/** The people, subjects and posts of the visible state matching the query, a few of each. */
export function searchWork(
  view: Pick<State, "people" | "areas" | "items">,
  query: string,
  limit = SEARCH_LIMIT,
): SearchHit[] {
  const wanted = fold(query.trim());
  if (wanted === "") return [];
  const has = (text: string | undefined) => text !== undefined && fold(text).includes(wanted);
  const people = view.people.filter((p) => p.deactivatedAt === null && (has(p.name) || has(p.email))).slice(0, limit);
  const areas = view.areas.filter((a) => a.archivedAt === null && (has(a.name) || a.aliases.some(has))).slice(0, limit);
  const posts = matchingPosts(view.items, wanted, null, limit);
  return [
    ...people.map((person) => ({ kind: "person" as const, id: person.id, person })),
    ...areas.map((area) => ({ kind: "subject" as const, id: area.id, area })),
    ...posts.map((item) => ({ kind: "post" as const, id: item.id, item })),
  ];
}

/** The visible items matching the query (and the chosen person, as sender or owner), newest first. */
export function postsMatching(view: Pick<State, "items">, query: string, personId: string | null): Item[] {
  return matchingPosts(view.items, fold(query.trim()), personId);
}

/** The items this account hid on this device that are still visible to it. */
export function archivedItems(view: Pick<State, "items" | "people" | "meId" | "hiddenItemIds">): Item[] {
  const account = accountOf(view);
  if (!account) return [];
  const hidden = new Set(view.hiddenItemIds?.[account.key] ?? []);
  return view.items.filter((item) => hidden.has(item.id));
}

export interface Mention {
  eventId: string;
  itemId: string;
  authorName: string | null;
  /** The first line of the reply, as text. */
  text: string;
  at: string;
  unread: boolean;
}

const MENTION_LIMIT = 20;

// The replies by others naming a person, from the last event list asked about and carried on to the next one when
// that one only grew: a new reply is looked at once, not the whole list again.
let namingMe: { events: readonly ItemEvent[]; meId: string; replies: ItemEvent[] } | null = null;

function repliesNaming(events: readonly ItemEvent[], meId: string): ItemEvent[] {
  const last = namingMe;
  if (last !== null && last.events === events && last.meId === meId) return last.replies;
  const carried = last !== null && last.meId === meId && grewFrom(last.events, events);
  const replies = carried ? last.replies.slice() : [];
  for (let i = carried ? last.events.length : 0; i < events.length; i++) {
    const e = events[i]!;
    const named = e.data?.mentionedPersonIds;
    if (e.kind === "reply" && e.actorId !== meId && Array.isArray(named) && named.includes(meId)) replies.push(e);
  }
  namingMe = { events, meId, replies };
  return replies;
}

/** Replies by others naming this person, on visible items, newest first; unread until this account opened them. */
export function mentionsOf(
  view: Pick<State, "events" | "items" | "people" | "meId" | "mentionReadIds">,
  limit = MENTION_LIMIT,
): Mention[] {
  const account = accountOf(view);
  if (!account) return [];
  const named = repliesNaming(view.events, view.meId);
  if (named.length === 0) return [];
  const items = itemIds(view.items);
  const read = new Set(view.mentionReadIds?.[account.key] ?? []);
  const names = new Map(view.people.map((p) => [p.id, p.name]));
  // The newest few, picked in one pass rather than by sorting every mention; equal times keep the list's order.
  const newest: ItemEvent[] = [];
  if (limit <= 0) return [];
  for (const e of named) {
    if (!items.has(e.itemId)) continue;
    if (newest.length >= limit && !(e.createdAt > newest[newest.length - 1]!.createdAt)) continue;
    let p = newest.length;
    while (p > 0 && newest[p - 1]!.createdAt < e.createdAt) p--;
    newest.splice(p, 0, e);
    if (newest.length > limit) newest.pop();
  }
  return newest.map((e) => ({
    eventId: e.id,
    itemId: e.itemId,
    authorName: e.actorId ? (names.get(e.actorId) ?? null) : null,
    text: (e.body ?? "").split("\n")[0] ?? "",
    at: e.createdAt,
    unread: !read.has(e.id),
  }));
}
