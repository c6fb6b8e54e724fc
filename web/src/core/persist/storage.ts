// The shell's store commands. Refusals arrive as plain sentences and are passed on unchanged.
import { isRecord } from "@orvanet/shared";
import { hostBridge, invoke, type HostBridge } from "../../shell/bridge";
import { copy } from "../../copy";
import { RECORD_TEXT_LIMIT, recordText, type Persisted } from "./record";
import { recordShaped, validStore } from "./recovery";
import type { StoreCommands } from "./secure-migration";

export interface StoreReadResult {
  value: string | null;
  recovered: boolean;
}

function bridge(): HostBridge {
  const host = hostBridge();
  // Outside the desktop shell there is no secure store to fall back on; nothing is kept in the clear.
  if (!host) throw new Error(copy.core.bootStorageFailed);
  return host;
}

// Only an explicit null means "nothing stored": an answer of any other shape must not pass for an empty
// workspace, or the next save would write over what is there.
function readResult(answer: unknown): StoreReadResult {
  if (!isRecord(answer) || (answer.value !== null && typeof answer.value !== "string")) {
    throw new Error(copy.core.secureUnreadable);
  }
  return { value: answer.value, recovered: answer.recovered === true };
}

/** A save refused because the record's text would cross the most the shell stores. */
export class RecordFullError extends Error {
  constructor() {
    super(copy.core.recordFull);
    this.name = "RecordFullError";
  }
}

export const storeCommands: StoreCommands & {
  /** Writes a record this page built: the shape is checked on it, so its text is not parsed again to check it. */
  writeRecord(namespace: string, record: Persisted): Promise<void>;
} = {
  async read(namespace) {
    return readResult(await invoke(bridge(), "secure_store_read", { namespace }));
  },
  async write(namespace, value) {
    // Never hand the shell a text that would replace saved work with less than a whole record.
    if (!validStore(value)) throw new Error(copy.core.persistIncomplete);
    await invoke(bridge(), "secure_store_write", { namespace, value });
  },
  async writeRecord(namespace, record) {
    if (!recordShaped(record)) throw new Error(copy.core.persistIncomplete);
    const { text, bytes } = recordText(record);
    // The shell would refuse it anyway; the person is told why, and the stored record is never touched.
    if (bytes > RECORD_TEXT_LIMIT) throw new RecordFullError();
    await invoke(bridge(), "secure_store_write", { namespace, value: text });
  },
  async clear(namespace) {
    await invoke(bridge(), "secure_store_clear", { namespace });
  },
};
