// The synchronisation engine: the durable outbox, the pull and merge, live frames and receipts.
export {
  ConnectedSync,
  CLARIFY_RESEND_MS,
  CURSOR_FAULT_SNAPSHOT_MS,
  DEFAULT_POLL_MS,
  MAX_POLL_MS,
  MIN_POLL_MS,
  READ_LAG_LIMIT_MS,
  REFUSALS_BEFORE_NOTICE,
  TICK_MS,
  within,
} from "./engine";
export type { SyncStore } from "./engine";
export { setConnectedDeps, type ConnectedDeps } from "./deps";
export { chooseOperation, type Account } from "./eligibility";
export { mergeSnapshot, protectedItemIds, type Acknowledgement, type MergeContext, type MergeOutcome } from "./merge";
export { framePatch } from "./frames";
export { receiptBatches, RECEIPT_BATCH } from "./receipts";
export { readSyncResponse, readOpsAnswer, readCreateResult } from "./answers";
export { decodeFile } from "./files";
export { LocalFault, NoAnswer, REQUEST_BOUND_MS, UPLOAD_BOUND_MS } from "./push";
