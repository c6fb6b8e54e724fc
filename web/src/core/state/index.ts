export * from "./types";
export { Store, UNDO_WINDOW_MS, type StoreDeps } from "./store";
export { visibleView } from "./steps";
export { operationKind, commonPayload } from "./operations";
export { useStore, useDraftStore } from "./hooks";
export {
  authoredPosts,
  itemsWithUnreadReplies,
  queuePreferences,
  repliesAwaitingYou,
  type AuthoredPosts,
  type QueuePreferences
} from "./work";
export { pendingTeamReviews } from "./reviews";
