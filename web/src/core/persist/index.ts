// The client's persistence layer: the record written whole through the shell's secure store, read at start, its
// saves debounced and their status reported to the screens.
export type { Persisted } from "./record";
export {
  STORAGE_ERROR_EVENT,
  STORAGE_RECOVERED_EVENT,
  STORAGE_STATUS_EVENT,
  assertAttachmentsFit,
  autosave,
  configureWorkspace,
  flushDraftSave,
  flushPendingSaves,
  getLegacyRecoveryNotice,
  getStorageStatus,
  hydrateOnce,
  load,
  onRecordSaved,
  prefetchRecord,
  prefetchWorkspace,
  save,
  saveDraftSoon,
  type StateGetter,
  type StorageStatus,
} from "./persistence";
