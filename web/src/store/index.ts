export * from "./types";
export { Store, UNDO_WINDOW_MS, visibleView, type StoreDeps } from "./store";
export { operationKind, commonPayload } from "./operations";
export { useStore, useDraftStore } from "./hooks";
