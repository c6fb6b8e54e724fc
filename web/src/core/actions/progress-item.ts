// Opening an item from Progress: fetch it with its events, merge it into the record, and say whether the page
// may open it. The record may have moved on while the answer travelled; then nothing is merged.
import type { Item, ItemEvent } from "@orvanet/shared";
import { copy } from "../../copy";
import { ApiError, fetchItem, ITEM_PATH_ID, type Session } from "../api";
import { requestBase } from "../api/config";
import { currentPerson, type Patch, type State, type Store } from "../state";
import { protectedItemIds } from "../sync/merge";
import { isItem, isItemEvent, isRecord } from "../sync/answers";

/** What must stay the same between the request and its answer for the answer to be merged. */
function standing(store: Store, session: Session): string | null {
  const state = store.get();
  const me = currentPerson(state);
  if (!me || me.id !== session.personId || me.companyId !== session.companyId) return null;
  const access = [
    me.membershipKind ?? "member",
    (me.subjectAccessIds ?? []).join(","),
    me.accessVersion ?? 0,
    me.deactivatedAt ?? "",
  ];
  return JSON.stringify([requestBase(), session.token, state.cursor, access]);
}

function offline(state: State): boolean {
  return state.connectionStatus === "offline";
}

function aborted(error: unknown, signal?: AbortSignal): boolean {
  return signal?.aborted === true || (error instanceof DOMException && error.name === "AbortError");
}

/** The item and its events from the answer, or null when the answer is not one for this item and company. */
function readAnswer(value: unknown, itemId: string, companyId: string): { item: Item; events: ItemEvent[] } | null {
  if (!isRecord(value) || !isItem(value.item) || value.item.id !== itemId || value.item.companyId !== companyId)
    return null;
  const events = Array.isArray(value.events)
    ? value.events.filter((e): e is ItemEvent => isItemEvent(e) && e.itemId === itemId)
    : [];
  return { item: value.item, events };
}

/** The record with the fetched copy: a newer or equal version replaces the local one (not while an own change waits); events are added once. */
function merged(state: State, session: Session, item: Item, events: readonly ItemEvent[]): Patch {
  const patch: Patch = {};
  const local = state.items.find((i) => i.id === item.id);
  const guarded = protectedItemIds(state.pending, { companyId: session.companyId, personId: session.personId }).has(
    item.id,
  );
  if (!local) patch.items = [...state.items, item];
  else if (!guarded && item.version >= local.version)
    patch.items = state.items.map((i) => (i.id === item.id ? item : i));
  const held = new Set(state.events.map((e) => e.id));
  const fresh = events.filter((e) => !held.has(e.id) && held.add(e.id));
  if (fresh.length > 0) patch.events = [...state.events, ...fresh];
  return patch;
}

/**
 * Fetches one item with its events and merges it into the store. Resolves true when the page may open it, false
 * when the session, company, origin, cursor, access or connection changed meanwhile (or the caller gave up);
 * rejects with a readable message when offline or when the item is not readable by this person.
 */
export async function openProgressItem(
  store: Store,
  session: Session,
  itemId: string,
  signal?: AbortSignal,
): Promise<boolean> {
  if (offline(store.get())) throw new Error(copy.progress.offline);
  if (!ITEM_PATH_ID.test(itemId)) throw new Error(copy.progress.notReadable);
  const before = standing(store, session);
  if (before === null) return false;
  let answer: unknown;
  try {
    answer = await fetchItem(session.token, itemId, signal);
  } catch (error) {
    if (aborted(error, signal)) return false;
    if (error instanceof ApiError) {
      if (error.status === 403 || error.status === 404) throw new Error(copy.progress.notReadable);
      throw new Error(error.message);
    }
    // No answer at all: the service is out of reach.
    throw new Error(copy.progress.offline);
  }
  if (signal?.aborted) return false;
  const read = readAnswer(answer, itemId, session.companyId);
  if (read === null) throw new Error(copy.err.generic);
  if (standing(store, session) !== before || offline(store.get())) return false;
  store.set((state) => merged(state, session, read.item, read.events));
  // The record's own access rules have the last word: an item it would hide cannot be shown.
  if (!store.visible().items.some((i) => i.id === itemId)) throw new Error(copy.progress.notReadable);
  return true;
}
