// Moving saved data from an older place into the secure store without ever losing either copy: the new copy is
// written, read back and compared before the older one is removed, and no failure deletes anything.
import { copy } from "../../copy";
import { RECORD_VERSION, validStore } from "./recovery";
import { LEGACY_NAMESPACE, mayMigrateWorkspace, type WorkspaceScope } from "./workspace-storage";

export interface SecureValueAdapter {
  /** The secure copy, or null. A failure propagates: a locked vault never falls back to the older copy. */
  read(): Promise<string | null>;
  write(text: string): Promise<void>;
  /** The older copy, or null when there is none. */
  legacy(): Promise<string | null> | string | null;
  removeLegacy(): Promise<void> | void;
  validate(text: string): boolean;
}

/** The text to use (the secure copy, or the older copy once it is confirmed in the secure store), or null. */
export async function migrateSecureValue(adapter: SecureValueAdapter): Promise<string | null> {
  const secure = await adapter.read();
  const older = await adapter.legacy();
  if (secure !== null && !adapter.validate(secure)) throw new Error(copy.core.secureUnreadable);
  if (older === null) return secure;
  if (!adapter.validate(older)) throw new Error(copy.core.secureVersion);
  if (secure !== null && secure !== older) throw new Error(copy.core.secureTwoCopies);
  if (secure === null) await adapter.write(older);
  if ((await adapter.read()) !== older) throw new Error(copy.core.secureUnconfirmed);
  await adapter.removeLegacy();
  return older;
}

// ---------------------------------------------------------------------------------------------------------------
// Taking the older shared record over into an account's workspace, in two verified phases: first the record is
// written into the workspace flagged `legacyMigrationPending`; then (at once, or at the next start when the first
// phase was cut short) the copy is read back and compared, the legacy namespace is cleared, and the record is
// written twice without the flag so that neither the store nor its backup keeps the flagged copy.

export interface StoreCommands {
  read(namespace: string): Promise<{ value: string | null; recovered: boolean }>;
  /** Writes a text that has passed the shape check; rejects with the shell's sentence. */
  write(namespace: string, text: string): Promise<void>;
  clear(namespace: string): Promise<void>;
}

export interface LegacyHooks {
  /** The legacy record could not be tied to a company: keep it apart and tell the person. */
  quarantine(notice: string): void;
}

export type StoredObject = Record<string, unknown>;

/**
 * Phase one. Runs only when the workspace's own namespace holds nothing; gives the text now stored in the
 * workspace, or null when nothing is taken over.
 */
export async function takeOverLegacy(
  store: StoreCommands,
  scope: WorkspaceScope,
  hooks: LegacyHooks,
): Promise<string | null> {
  const { value } = await store.read(LEGACY_NAMESPACE);
  if (value === null || !validStore(value)) return null;
  const candidate = JSON.parse(value) as StoredObject;
  if (!mayMigrateWorkspace(candidate, scope)) {
    // An untagged record names no origin to check against: hold it apart. One that names another origin or
    // account simply is not this workspace's.
    if (typeof candidate.apiOrigin !== "string") hooks.quarantine(copy.core.persistLegacyQuarantined);
    return null;
  }
  // Checked before anything is written: a record of another format written into the workspace would make the
  // account unreadable at every later start.
  if (candidate.version !== RECORD_VERSION) throw new Error(copy.core.persistVersion);
  const { legacyMigrationPending: _dropped, ...rest } = candidate;
  const text = JSON.stringify({ ...rest, apiOrigin: scope.base, legacyMigrationPending: true });
  await store.write(scope.namespace, text);
  return text;
}

/**
 * Phase two, for a loaded record flagged `legacyMigrationPending`. Gives the record without the flag and the
 * text that was written twice.
 */
export async function finishTakeOver(
  store: StoreCommands,
  scope: WorkspaceScope,
  text: string,
  record: StoredObject,
): Promise<{ record: StoredObject; text: string }> {
  const { value } = await store.read(scope.namespace);
  if (value !== text) throw new Error(copy.core.persistMigrationUnverified);
  await store.clear(LEGACY_NAMESPACE);
  const { legacyMigrationPending: _done, ...finished } = record;
  const finishedText = JSON.stringify(finished);
  await store.write(scope.namespace, finishedText);
  await store.write(scope.namespace, finishedText);
  return { record: finished, text: finishedText };
}
