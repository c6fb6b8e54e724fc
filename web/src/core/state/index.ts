export * from "./types";
export { Store, UNDO_WINDOW_MS, type StoreDeps } from "./store";
export { visibleView } from "./steps";
export { eventsOfItem, followIndex, itemOf, type IdIndex } from "./id-index";
export { operationKind, commonPayload, refusedOp, replacesRefused, turnedDown } from "./operations";
export { useStore, useDraftStore } from "./hooks";
export {
  authoredPosts,
  grewFrom,
  itemIds,
  itemsWithUnreadReplies,
  queuePreferences,
  repliesAwaitingYou,
  type AuthoredPosts,
  type QueuePreferences,
} from "./work";
export { pendingTeamReviews } from "./reviews";
export { fold, foldedBody, matchingPosts } from "./search";
export {
  LOADED_ALWAYS,
  LOADED_WHEN_PRESENT,
  PRUNED_ENTRIES,
  RECORD_KEYS,
  RECORD_LISTS,
  STATE_FIELDS,
  type FieldRule,
  type HydrateRecord,
  type Kept,
  type ListField,
  type SavedField,
} from "./fields";
