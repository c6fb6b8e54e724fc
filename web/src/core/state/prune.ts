// What lost access takes from the record besides the items and their events: the per-account id lists of the
// state table and the records kept beside an item. The Store's scope step and the pull merge both cut with it.
import type { Patch, State } from "./types";
import { PRUNED_ENTRIES } from "./fields";

/** The account's list in a per-account map, cut to what `keep` accepts; the same map when nothing goes. */
export function filterEntry(
  map: Record<string, string[]> | undefined,
  key: string | null,
  keep: (id: string) => boolean,
): Record<string, string[]> | undefined {
  if (!map || key === null || !Array.isArray(map[key])) return map;
  const list = map[key]!;
  const kept = list.filter(keep);
  return kept.length === list.length ? map : { ...map, [key]: kept };
}

/** The per-account id lists of the state table, cut to the readable items and held events of this account. */
export function prunedEntries(
  state: State,
  key: string | null,
  readableItem: (id: string) => boolean,
  heldEvent: (id: string) => boolean,
): Patch {
  const patch: Patch = {};
  for (const [field, names] of PRUNED_ENTRIES) {
    patch[field] = filterEntry(state[field], key, names === "events" ? heldEvent : readableItem);
  }
  return patch;
}

/**
 * The records kept beside items that are gone: their files, reply drafts, the owner's subject creations and the
 * undo. Only the fields that change (a file list present is always given anew).
 */
export function prunedItemRecords(
  state: State,
  gone: (itemId: string) => boolean,
  owner: { companyId: string; personId: string } | null,
): Patch {
  const patch: Patch = {};
  if (state.subjectCreations && owner) {
    const entries = Object.entries(state.subjectCreations);
    const kept = entries.filter(
      ([, c]) => c.personId !== owner.personId || c.companyId !== owner.companyId || !gone(c.itemId),
    );
    if (kept.length !== entries.length) patch.subjectCreations = Object.fromEntries(kept);
  }
  if (state.localFiles) patch.localFiles = state.localFiles.filter((f) => !gone(f.itemId));
  if (state.replyDrafts) {
    const entries = Object.entries(state.replyDrafts);
    const kept = entries.filter(([, d]) => !gone(d.itemId));
    if (kept.length !== entries.length) patch.replyDrafts = Object.fromEntries(kept);
  }
  if (state.undo && gone(state.undo.itemId)) patch.undo = null;
  return patch;
}

/** Routing examples learned from items that are gone leave with them. */
export function prunedExamples(state: State, gone: (itemId: string) => boolean): Patch {
  return state.routingLearning ? { routingLearning: state.routingLearning.filter((e) => !gone(e.sourceId)) } : {};
}
