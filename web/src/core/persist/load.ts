// The start-up read of a workspace: its own record, else a verified take-over of the older shared record, then
// the finishing writes that retire old copies before anything is shown.
import { copy } from "../../copy";
import { RECORD_VERSION, storeObject } from "./recovery";
import {
  finishTakeOver,
  migrateSecureValue,
  takeOverLegacy,
  type LegacyHooks,
  type StoreCommands,
  type StoredObject,
} from "./secure-migration";
import type { WorkspaceScope } from "./workspace-storage";
import type { Persisted } from "./record";

export interface LoadHooks extends LegacyHooks {
  /** The shell answered from the backup or the privacy copy. */
  recovered(): void;
}

// Marks on the page's timeline, so the start-time figure can be split into reading and parsing.
function mark(name: string): void {
  try {
    performance.mark(name);
  } catch {
    // No timeline.
  }
}

export async function loadWorkspace(
  store: StoreCommands,
  scope: WorkspaceScope,
  hooks: LoadHooks,
): Promise<Persisted | null> {
  const namespace = scope.namespace;
  // The shape check parses the record; a large record is parsed once, not again for the load.
  let checked: { text: string; record: Record<string, unknown> } | null = null;
  const validate = (candidate: string): boolean => {
    const record = storeObject(candidate);
    checked = record ? { text: candidate, record } : null;
    return record !== null;
  };
  let text = await migrateSecureValue({
    async read() {
      const { value, recovered } = await store.read(namespace);
      mark("orvanet:record-read");
      if (recovered) hooks.recovered();
      return value;
    },
    async write() {},
    legacy: () => null,
    removeLegacy() {},
    // Shape only: a sound record of another version gets the version message below, not "unreadable".
    validate,
  });
  if (text === null) text = await takeOverLegacy(store, scope, hooks);
  if (text === null) return null;

  const seen = checked as { text: string; record: Record<string, unknown> } | null;
  let record = (seen !== null && seen.text === text ? seen.record : JSON.parse(text)) as StoredObject;
  mark("orvanet:record-parsed");
  if (record.version !== RECORD_VERSION) throw new Error(copy.core.persistVersion);
  if (record.legacyMigrationPending === true) ({ record, text } = await finishTakeOver(store, scope, text, record));
  if (record.privacyCleanupPending === true) {
    // Twice: the first write turns the previous record into the backup, the second replaces that backup.
    await store.write(namespace, text);
    await store.write(namespace, text);
    record.privacyCleanupPending = false;
  }
  delete record.legacyMigrationPending;
  return record as Persisted;
}
