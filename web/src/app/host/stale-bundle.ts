// Reloads the page once when a lazily loaded part of the client (a script chunk or its style sheet) cannot be
// loaded, which is what a page still running an older build sees. At most one automatic reload a minute, so a
// part that is really missing cannot loop, and never during a call or a recording.
import { callSession } from "../../core/state/call";
import { meetingState } from "../../core/state/meeting";

/** The module loader's page event for a part that failed to load; cancelling it keeps the error from the caller. */
export const PRELOAD_ERROR_EVENT = "vite:preloadError";
/** Session storage: milliseconds since the epoch of the last automatic reload, as decimal text. */
export const STALE_RELOAD_KEY = "orvanet.stale-reload";
export const STALE_RELOAD_INTERVAL_MS = 60_000;

export interface CallActivity {
  active: unknown;
  recorded: unknown;
}

export interface StaleBundleDeps {
  callSession: () => CallActivity;
  meetingState: () => { phase: string };
  now: () => number;
  reload: () => void;
  storage: () => Storage | null;
}

const defaults: StaleBundleDeps = {
  callSession,
  meetingState,
  now: () => Date.now(),
  reload: () => window.location.reload(),
  storage: () => {
    try {
      return window.sessionStorage;
    } catch {
      return null;
    }
  },
};

const deps: StaleBundleDeps = { ...defaults };

/** Tests swap the call and meeting state, the clock, the reload and the storage; call with nothing to restore. */
export function setStaleBundleDeps(next?: Partial<StaleBundleDeps>): void {
  Object.assign(deps, next ?? defaults);
}

function busy(): boolean {
  try {
    const call = deps.callSession();
    if (call.active || call.recorded) return true;
    return deps.meetingState().phase !== "idle";
  } catch {
    // Unknown is treated as busy: a reload could end a call.
    return true;
  }
}

function lastReload(storage: Storage | null): number {
  try {
    const value = Number(storage?.getItem(STALE_RELOAD_KEY) ?? 0);
    return Number.isFinite(value) ? value : 0;
  } catch {
    return 0;
  }
}

function onPreloadError(event: Event): void {
  if (busy()) return;
  const storage = deps.storage();
  const now = deps.now();
  if (now - lastReload(storage) < STALE_RELOAD_INTERVAL_MS) return;
  try {
    if (!storage) return;
    storage.setItem(STALE_RELOAD_KEY, String(now));
  } catch {
    // Without the stamp nothing would stop the next load from reloading again: leave the error to the caller.
    return;
  }
  event.preventDefault();
  deps.reload();
}

let installed = false;

export function installStaleBundleReload(): void {
  if (installed || typeof window === "undefined") return;
  installed = true;
  // A module loaded again into the same page (development reloads, tests) replaces the listener of the one before.
  const slot = Symbol.for("orvanet.stale-bundle.listener");
  const holder = window as unknown as Record<symbol, ((event: Event) => void) | undefined>;
  const earlier = holder[slot];
  if (earlier) window.removeEventListener(PRELOAD_ERROR_EVENT, earlier);
  holder[slot] = onPreloadError;
  window.addEventListener(PRELOAD_ERROR_EVENT, onPreloadError);
}
