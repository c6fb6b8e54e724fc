// The search over posts: each item's text folded once, the items kept newest first, both followed from one item
// list to the next. A keystroke is one pass of `includes` over folded texts in order, and a query that only
// grew looks among the last one's hits alone. Plain arrays throughout: the desktop's engine is slow on Map, Set
// and string sorts.
import type { Item } from "@orvanet/shared";

/** Lower case, decomposed, with the combining marks taken off: "Ärende" and "arende" are the same to a search. */
export function fold(text: string): string {
  return text
    .toLocaleLowerCase()
    .normalize("NFKD")
    .replace(/[\u0300-\u036f]/g, "");
}

const folded = new WeakMap<Item, string>();

/** The item's body folded, worked out once per item object. */
export function foldedBody(item: Item): string {
  let text = folded.get(item);
  if (text === undefined) {
    text = fold(item.body);
    folded.set(item, text);
  }
  return text;
}

interface PostIndex {
  items: readonly Item[];
  /** The items newest first (ties in list order), with their folded bodies beside them. */
  order: Item[];
  texts: string[];
  /** Where each list position sits in `order`. */
  rank: number[];
  /** The last query asked of this index: the ranks it looked at (those before `scanned`) and its hits among them. */
  last: { wanted: string; personId: string | null; hits: number[]; scanned: number } | null;
}

// Newest first; equal (or unordered) times keep list order, as a stable sort of the list would.
const before = (a: Item, ai: number, b: Item, bi: number): boolean =>
  a.createdAt > b.createdAt || (!(a.createdAt < b.createdAt) && ai < bi);

function build(items: readonly Item[]): PostIndex {
  const positions = items.map((_, i) => i);
  positions.sort((i, j) => {
    const a = items[i]!.createdAt;
    const b = items[j]!.createdAt;
    return a < b ? 1 : a > b ? -1 : i - j;
  });
  const order = new Array<Item>(items.length);
  const texts = new Array<string>(items.length);
  const rank = new Array<number>(items.length);
  for (let r = 0; r < positions.length; r++) {
    const at = positions[r]!;
    order[r] = items[at]!;
    texts[r] = foldedBody(items[at]!);
    rank[at] = r;
  }
  return { items, order, texts, rank, last: null };
}

// The list the index was made for, changed in place of a few items (same ids, same times) and perhaps grown at
// its end: followed by position. Anything else (an item gone, moved, or given another time) is indexed afresh.
function follow(prev: PostIndex, items: readonly Item[]): PostIndex | null {
  const old = prev.items;
  if (items.length < old.length) return null;
  const order = prev.order.slice();
  const texts = prev.texts.slice();
  const rank = prev.rank.slice();
  for (let i = 0; i < old.length; i++) {
    const next = items[i]!;
    const was = old[i]!;
    if (next === was) continue;
    if (next.id !== was.id || next.createdAt !== was.createdAt) return null;
    const r = rank[i]!;
    order[r] = next;
    texts[r] = foldedBody(next);
  }
  // New items mostly arrive newest and go first; each is placed by a binary search.
  for (let i = old.length; i < items.length; i++) {
    const item = items[i]!;
    let lo = 0;
    let hi = order.length;
    while (lo < hi) {
      const mid = (lo + hi) >>> 1;
      const other = order[mid]!;
      // Every item already placed sits earlier in the list than this one.
      if (before(other, 0, item, 1)) lo = mid + 1;
      else hi = mid;
    }
    if (lo < order.length) {
      // The ranks behind the new one move down by one.
      for (let p = 0; p < rank.length; p++) if (rank[p]! >= lo) rank[p]!++;
    }
    order.splice(lo, 0, item);
    texts.splice(lo, 0, foldedBody(item));
    rank[i] = lo;
  }
  return { items, order, texts, rank, last: null };
}

const indexes = new WeakMap<readonly Item[], PostIndex>();
let latest: PostIndex | null = null;

function indexOf(items: readonly Item[]): PostIndex {
  let index = indexes.get(items);
  if (index) return index;
  index = (latest && follow(latest, items)) ?? build(items);
  indexes.set(items, index);
  latest = index;
  return index;
}

/**
 * The items whose folded body holds `wanted` (already folded; empty for all), sent or owned by `personId` when
 * one is given, newest first; at most `limit` of them.
 */
export function matchingPosts(
  items: readonly Item[],
  wanted: string,
  personId: string | null,
  limit = Infinity,
): Item[] {
  const index = indexOf(items);
  const { order, texts } = index;
  const matches = (r: number): boolean => {
    if (wanted !== "" && !texts[r]!.includes(wanted)) return false;
    if (personId === null) return true;
    const item = order[r]!;
    return item.senderId === personId || item.ownerId === personId;
  };
  const last = index.last;
  const hits: number[] = [];
  let r = 0;
  // A query that grew finds nothing the one before did not: among what that one looked at, only its hits are
  // looked at again; the rest of the list after them.
  if (last !== null && last.personId === personId && wanted.startsWith(last.wanted)) {
    for (const hit of last.hits) {
      if (hits.length >= limit) break;
      if (matches(hit)) hits.push(hit);
      r = hit + 1;
    }
    if (hits.length < limit) r = last.scanned;
  }
  for (; r < order.length && hits.length < limit; r++) if (matches(r)) hits.push(r);
  index.last = { wanted, personId, hits, scanned: r };
  const out = new Array<Item>(hits.length);
  for (let k = 0; k < hits.length; k++) out[k] = order[hits[k]!]!;
  return out;
}
