// The client's persistence layer: turns the state into the persisted record, writes it whole through the shell's
// secure store strictly one write after another, reads it at start, debounces ordinary and draft saves and
// reports the save status to the screens.
import { copy } from "../../copy";
import { emit, hostBridge, listen } from "../../shell/bridge";
import { EVENTS } from "../../shell/commands";
import type { State, Store } from "../state";
import {
  LEGACY_NAMESPACE,
  LEGACY_QUARANTINE_KEY,
  WORKSPACE_PREFIX,
  workspaceScope,
  type WorkspaceScope,
} from "./workspace-storage";
import { loadWorkspace } from "./load";
import { buildRecord, RECORD_TEXT_LIMIT, recordText, type Persisted } from "./record";
import { RecordFullError, storeCommands, type StoreReadResult } from "./storage";
import type { StoreCommands } from "./secure-migration";

export type StorageStatus = "saving" | "saved" | "error";
export type StateGetter = () => State;

export const STORAGE_STATUS_EVENT = "orvanet-storage-status";
export const STORAGE_RECOVERED_EVENT = "orvanet-storage-recovered";
/** Sent after every failed save; its detail is { full: true } when the record would cross the shell's limit. */
export const STORAGE_ERROR_EVENT = "orvanet-storage-error";

const AUTOSAVE_DELAY_MS = 400;
const AUTOSAVE_RETRY_MS = 2_000;
const DRAFT_QUIET_MS = 200;
const DRAFT_MAX_MS = 600;

const DRAFT_CHANGED = "The draft workspace changed.";
const DRAFT_CLOSED = "The draft workspace was closed.";
// The boot sequence opens the workspace before anything is read or written; until then there is nowhere to go.
const NOT_OPEN = "The workspace is not open yet.";
interface Waiter {
  resolve: () => void;
  reject: (error: unknown) => void;
}

interface DraftEntry {
  getter: StateGetter;
  scope: WorkspaceScope;
  quiet: ReturnType<typeof setTimeout> | undefined;
  max: ReturnType<typeof setTimeout> | undefined;
  waiters: Waiter[];
}

// A save queued behind a write that has not settled: the state it will write, made into a record only when its turn
// comes, and the write that every later save of the same workspace joins meanwhile.
interface WaitingSave {
  destination: WorkspaceScope;
  state: State;
  cursor: number;
  write: Promise<void>;
}

interface LiveAutosave {
  flushNow(): void;
}

// ---------------------------------------------------------------------------------------------------------------
// Module state, one instance per page.

// The development origin without a session: a placeholder until the boot sequence configures the workspace.
let scope: WorkspaceScope = workspaceScope("http://localhost:8080", null);
let lastWrite: Promise<void> = Promise.resolve();
// Writes asked for and not yet settled, and the save that waits behind them with its record not yet made.
let unsettled = 0;
let waiting: WaitingSave | null = null;
// The state the last write put on disk, while nothing has been written or cleared since.
let onDisk: { namespace: string; state: State; cursor: number } | null = null;
let storageStatus: StorageStatus = "saved";
const drafts = new Map<StateGetter, DraftEntry>();
const autosaves = new Set<LiveAutosave>();
let loading: { scope: WorkspaceScope; promise: Promise<Persisted | null> } | null = null;
// The shell's read of the record, asked for while the application's part is still loading. The load's first read
// of that namespace takes it over, so the load itself runs as before, only without waiting for the shell again;
// a write or another workspace in between drops it.
let prefetched: { namespace: string; read: Promise<StoreReadResult> } | null = null;
let legacyNotice: string | null = null;
let quitListener: Promise<unknown> | null = null;
const savedListeners = new Set<() => void>();

// The legacy namespace is never a workspace of its own: the placeholder (and any serverless scope) resolves to
// it, and a write there would overwrite the very record a later take-over needs.
function isOpen(target: WorkspaceScope): boolean {
  return target.namespace !== LEGACY_NAMESPACE;
}

function send(name: string, detail?: unknown): void {
  if (typeof window === "undefined") return;
  window.dispatchEvent(detail === undefined ? new Event(name) : new CustomEvent(name, { detail }));
}

function report(next: StorageStatus): void {
  if (next === storageStatus) return;
  storageStatus = next;
  send(STORAGE_STATUS_EVENT, next);
}

function cancelTimers(entry: DraftEntry): void {
  clearTimeout(entry.quiet);
  clearTimeout(entry.max);
  entry.quiet = entry.max = undefined;
}

function closeEntry(entry: DraftEntry, reason: string): void {
  cancelTimers(entry);
  drafts.delete(entry.getter);
  const error = new Error(reason);
  for (const waiter of entry.waiters) waiter.reject(error);
}

// ---------------------------------------------------------------------------------------------------------------
// Scope, status, notice

export function configureWorkspace(next: WorkspaceScope): void {
  for (const entry of [...drafts.values()]) if (entry.scope === scope) closeEntry(entry, DRAFT_CLOSED);
  scope = next;
  // A read issued ahead for this very workspace stands; one for another is dropped.
  if (prefetched?.namespace !== next.namespace) prefetched = null;
  listenForQuit();
}

/** Hears every write of the record that reached the disk; returns the function that stops it. */
export function onRecordSaved(listener: () => void): () => void {
  savedListeners.add(listener);
  return () => {
    savedListeners.delete(listener);
  };
}

export function getStorageStatus(): StorageStatus {
  return storageStatus;
}

export function getLegacyRecoveryNotice(): string | null {
  return legacyNotice;
}

// ---------------------------------------------------------------------------------------------------------------
// Load

/** Starts the shell's read of the current workspace's record ahead of its load. */
export function prefetchRecord(): void {
  if (!isOpen(scope) || loading || prefetched) return;
  const read = storeCommands.read(scope.namespace);
  read.catch(() => {
    // The load that takes it over meets the refusal.
  });
  prefetched = { namespace: scope.namespace, read };
}

/**
 * Starts the shell's read of a workspace's record before the boot has opened any: the one of the sign-in the
 * vault holds, while the rest of the session opens. The load takes it over only if the boot opens that very
 * workspace and nothing was written in between.
 */
export function prefetchWorkspace(namespace: string): void {
  if (loading || prefetched || namespace === LEGACY_NAMESPACE || !namespace.startsWith(WORKSPACE_PREFIX)) return;
  const read = storeCommands.read(namespace);
  read.catch(() => {
    // The load that takes it over meets the refusal; another workspace never sees it.
  });
  prefetched = { namespace, read };
}

const loadCommands: StoreCommands = {
  read(namespace) {
    const early = prefetched;
    prefetched = null;
    return early !== null && early.namespace === namespace ? early.read : storeCommands.read(namespace);
  },
  write(namespace, text) {
    prefetched = null;
    onDisk = null;
    return storeCommands.write(namespace, text);
  },
  clear(namespace) {
    prefetched = null;
    onDisk = null;
    return storeCommands.clear(namespace);
  },
};

/** The workspace's record, or null when it holds none. Overlapping calls share one whole load. */
export function load(): Promise<Persisted | null> {
  const current = scope;
  if (!isOpen(current)) return Promise.reject(new Error(NOT_OPEN));
  if (loading && loading.scope === current) return loading.promise;
  const promise = loadWorkspace(loadCommands, current, {
    recovered: () => send(STORAGE_RECOVERED_EVENT),
    quarantine(notice) {
      try {
        localStorage.setItem(LEGACY_QUARANTINE_KEY, "true");
      } catch {
        // The notice still tells the person; the record stays where it is either way.
      }
      legacyNotice = notice;
    },
  }).finally(() => {
    if (loading?.promise === promise) loading = null;
  });
  loading = { scope: current, promise };
  return promise;
}

type HydratableStore = Pick<Store, "get" | "hydrate" | "markHydrated">;
const hydrations = new WeakMap<HydratableStore, Promise<void>>();

/**
 * Loads the record into the page's store once. Views remount (a language change, strict mode) while the store
 * lives on; hydrating a live store again would replace its pending work with the older copy from disk.
 * A failed load may be tried again; it leaves every stored copy as it was.
 */
export function hydrateOnce(store: HydratableStore): Promise<void> {
  if (store.get().hydrated) return Promise.resolve();
  let hydration = hydrations.get(store);
  if (!hydration) {
    hydration = load().then((record) => {
      if (store.get().hydrated) return;
      if (record) store.hydrate(record);
      else store.markHydrated();
      try {
        performance.mark("orvanet:store-hydrated");
      } catch {
        // No timeline.
      }
    });
    hydration.catch(() => hydrations.delete(store));
    hydrations.set(store, hydration);
  }
  return hydration;
}

// ---------------------------------------------------------------------------------------------------------------
// Save

/** Writes the whole record for this state and cursor into the current workspace, after every earlier write. */
export function save(state: State, cursor: number): Promise<void> {
  return saveCarrying(state, cursor, null);
}

// `flushing` is the draft entry whose flush calls this save: it rides along even when its getter hands out a
// fresh object on every call.
function saveCarrying(state: State, cursor: number, flushing: DraftEntry | null): Promise<void> {
  const destination = scope;
  if (!isOpen(destination)) return Promise.reject(new Error(NOT_OPEN));

  const carried: Waiter[] = [];
  for (const entry of [...drafts.values()]) {
    if (entry.scope === destination && (entry === flushing || entry.getter() === state)) {
      cancelTimers(entry);
      drafts.delete(entry.getter);
      carried.push(...entry.waiters);
    }
  }
  report("saving");
  prefetched = null;

  let write: Promise<void>;
  if (waiting !== null && waiting.destination === destination) {
    // Saves come faster than the shell writes (a large record, a busy machine): each waiting text would be a
    // whole record held in memory, and each would be written only to be overwritten. The newer state takes the
    // waiting one's place; that one write settles both.
    waiting.state = state;
    waiting.cursor = cursor;
    write = waiting.write;
  } else {
    write = queueWrite(destination, state, cursor);
  }

  return write.then(
    () => {
      if (lastWrite === write && drafts.size === 0) report("saved");
      for (const waiter of carried) waiter.resolve();
    },
    (error: unknown) => {
      for (const waiter of carried) waiter.reject(error);
      report("error");
      send(STORAGE_ERROR_EVENT, error instanceof RecordFullError ? { full: true } : undefined);
      throw error;
    },
  );
}

// Writes land in call order. Each save's record is made when its turn comes, from the state of its call or, for a
// save that waited behind others, the newest state that joined it. A state that cannot even be built into a record
// fails like any other incomplete one, in its turn.
function queueWrite(destination: WorkspaceScope, state: State, cursor: number): Promise<void> {
  const slot: WaitingSave = { destination, state, cursor, write: lastWrite };
  const run = () => {
    if (waiting === slot) waiting = null;
    onDisk = null;
    const written = { namespace: destination.namespace, state: slot.state, cursor: slot.cursor };
    let record: Persisted;
    try {
      record = buildRecord(written.state, written.cursor, destination.base, Date.now());
    } catch {
      return Promise.reject(new Error(copy.core.persistIncomplete));
    }
    return storeCommands.writeRecord(destination.namespace, record).then(() => {
      onDisk = written;
      for (const listener of [...savedListeners]) listener();
    });
  };
  const write = lastWrite.then(run, run);
  slot.write = write;
  // Only a save with a write before it waits for others to join; one with none starts at once.
  if (unsettled > 0) waiting = slot;
  unsettled++;
  const settled = () => {
    unsettled--;
  };
  write.then(settled, settled);
  lastWrite = write;
  return write;
}

/**
 * Saves the state 400 ms after creation, retrying every 2 s after a failure; leaving or hiding the page while
 * the timer runs saves at once. A state the last write put on disk, with nothing written since, is not written
 * again. Returns the disposer.
 */
export function autosave(getState: StateGetter, getCursor: () => number, delay = AUTOSAVE_DELAY_MS): () => void {
  let disposed = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const flush = (): void => {
    clearTimeout(timer);
    timer = undefined;
    if (disposed) return;
    const state = getState();
    const cursor = getCursor();
    // A change that was saved at once (news from the service is) is on disk already: writing the same record
    // again would double the work of every piece of news.
    const held = onDisk;
    if (unsettled === 0 && held?.namespace === scope.namespace && held.state === state && held.cursor === cursor)
      return;
    save(state, cursor).catch(() => {
      if (!disposed) timer = setTimeout(flush, AUTOSAVE_RETRY_MS);
    });
  };
  const flushNow = (): void => {
    if (timer !== undefined) flush();
  };
  const live: LiveAutosave = { flushNow };

  timer = setTimeout(flush, delay);
  window.addEventListener("beforeunload", flushNow);
  document.addEventListener("visibilitychange", flushNow);
  autosaves.add(live);

  return () => {
    disposed = true;
    clearTimeout(timer);
    timer = undefined;
    window.removeEventListener("beforeunload", flushNow);
    document.removeEventListener("visibilitychange", flushNow);
    autosaves.delete(live);
  };
}

/** Schedules a draft save (200 ms after the last call, 600 ms after the first at most); settles with that save. */
export function saveDraftSoon(getter: StateGetter): Promise<void> {
  if (!isOpen(scope)) return Promise.reject(new Error(NOT_OPEN));
  report("saving");
  let entry = drafts.get(getter);
  if (entry && entry.scope !== scope) {
    closeEntry(entry, DRAFT_CHANGED);
    entry = undefined;
  }
  const fire = (): void => {
    // A failure reaches the waiters.
    flushDraftSave(getter).catch(() => {});
  };
  if (!entry) {
    entry = { getter, scope, quiet: undefined, max: setTimeout(fire, DRAFT_MAX_MS), waiters: [] };
    drafts.set(getter, entry);
  } else {
    clearTimeout(entry.quiet);
  }
  entry.quiet = setTimeout(fire, DRAFT_QUIET_MS);
  const target = entry;
  return new Promise<void>((resolve, reject) => target.waiters.push({ resolve, reject }));
}

/** Writes a waiting draft save now, or settles as the last write started did. */
export function flushDraftSave(getter: StateGetter): Promise<void> {
  const entry = drafts.get(getter);
  if (!entry) return lastWrite.then(() => undefined);
  if (entry.scope !== scope) {
    closeEntry(entry, DRAFT_CHANGED);
    return Promise.reject(new Error(DRAFT_CHANGED));
  }
  const state = getter();
  return saveCarrying(state, state.cursor, entry);
}

function flushAllDrafts(): void {
  for (const getter of [...drafts.keys()]) flushDraftSave(getter).catch(() => {});
}

/**
 * Starts every save that is only waiting for its timer and resolves once the last write has settled: true when
 * it succeeded.
 */
export function flushPendingSaves(): Promise<boolean> {
  for (const live of [...autosaves]) live.flushNow();
  flushAllDrafts();
  return lastWrite.then(
    () => true,
    () => false,
  );
}

/**
 * Throws when keeping these files until they are sent would make the record larger than the shell can store:
 * every save after that would fail. Each file travels twice in the record (the stored file and its upload).
 */
export function assertAttachmentsFit(state: State, files: readonly { base64: string }[]): void {
  let added = 0;
  for (const file of files) added += 2 * (file.base64.length + 1024);
  if (added === 0) return;
  const current = recordText(buildRecord(state, state.cursor, scope.base, Date.now())).bytes;
  if (current + added > RECORD_TEXT_LIMIT) throw new Error(copy.core.attachmentTooLarge);
}

// ---------------------------------------------------------------------------------------------------------------
// Page guards and the quit hand-shake

function confirmLeaving(event: BeforeUnloadEvent): void {
  event.preventDefault();
  // Older engines show the prompt only when a return value is set.
  event.returnValue = "";
}

function installPageGuards(): void {
  if (typeof window === "undefined") return;
  // A module reloaded into the same page (development reloads, tests) replaces the guards of the one before.
  const slot = Symbol.for("orvanet.persist.pageGuards");
  const holder = window as unknown as Record<symbol, (() => void) | undefined>;
  holder[slot]?.();
  const onBeforeUnload = (event: BeforeUnloadEvent): void => {
    if (drafts.size > 0) {
      flushAllDrafts();
      confirmLeaving(event);
    } else if (storageStatus !== "saved") {
      confirmLeaving(event);
    }
  };
  const onVisibility = (): void => {
    if (document.visibilityState === "hidden") flushAllDrafts();
  };
  window.addEventListener("beforeunload", onBeforeUnload);
  document.addEventListener("visibilitychange", onVisibility);
  holder[slot] = () => {
    window.removeEventListener("beforeunload", onBeforeUnload);
    document.removeEventListener("visibilitychange", onVisibility);
  };
}

// "Quit Orvanet" ends the process without unloading the page, so no page guard runs: the shell asks first and
// waits a short while for the page's answer, which comes once the last save settled, whether or not it succeeded.
function listenForQuit(): void {
  if (quitListener) return;
  const host = hostBridge();
  if (!host) return;
  quitListener = listen(host, EVENTS.quitRequested, () => {
    void flushPendingSaves().then((saved) => emit(host, EVENTS.quitReady, { saved }).catch(() => {}));
  }).catch(() => {
    quitListener = null;
  });
}

installPageGuards();
