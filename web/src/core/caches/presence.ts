// A once-a-minute beat that tells the service whether this client is on screen, and learns whose presence dot
// to show. Kept in memory only; nothing is sent while nobody is signed in.
import { useSyncExternalStore } from "react";
import { sendPresence, type PresenceAnswer } from "../api/direct";

export type Presence = "active" | "away";

export const PRESENCE_INTERVAL_MS = 60_000;

export interface PresenceDeps {
  /** Whether the page is on screen; true where there is no document to ask. */
  visible: () => boolean;
  document: Pick<EventTarget, "addEventListener" | "removeEventListener"> | null;
  window: Pick<EventTarget, "addEventListener" | "removeEventListener"> | null;
}

const defaults = (): PresenceDeps => ({
  visible: () => typeof document === "undefined" || document.visibilityState === "visible",
  document: typeof document !== "undefined" ? document : null,
  window: typeof window !== "undefined" ? window : null,
});

let deps: PresenceDeps = defaults();
let table: ReadonlyMap<string, Presence> = new Map();
const listeners = new Set<() => void>();

export function setPresenceDeps(next?: Partial<PresenceDeps>): void {
  deps = { ...defaults(), ...next };
}

function publish(next: ReadonlyMap<string, Presence>): void {
  if (next.size === table.size && [...next].every(([id, p]) => table.get(id) === p)) return;
  table = next;
  for (const listener of [...listeners]) listener();
}

function tableOf(answer: PresenceAnswer): Map<string, Presence> {
  const next = new Map<string, Presence>();
  for (const id of answer.active) next.set(id, "active");
  for (const id of answer.away) next.set(id, "away");
  return next;
}

/** Beats now, every minute and on every visibility change or page hide; the stop function clears every dot. */
export function startPresence(token: string): () => void {
  if (token === "") return () => {};
  let stopped = false;
  const beat = async () => {
    try {
      const answer = await sendPresence(token, deps.visible());
      if (!answer) return;
      const next = tableOf(answer);
      // An answer that arrives after the stop must not bring the dots back.
      if (!stopped) publish(next);
    } catch {
      // Offline, or a service without presence: the dots stay as they are.
    }
  };
  void beat();
  const interval = setInterval(() => void beat(), PRESENCE_INTERVAL_MS);
  const onChange = () => void beat();
  const { document: doc, window: win } = deps;
  doc?.addEventListener("visibilitychange", onChange);
  win?.addEventListener("pagehide", onChange);
  return () => {
    if (stopped) return;
    stopped = true;
    clearInterval(interval);
    doc?.removeEventListener("visibilitychange", onChange);
    win?.removeEventListener("pagehide", onChange);
    publish(new Map());
  };
}

/** The presence of one person, for code outside React. */
export function presenceOf(personId: string | null | undefined): Presence | undefined {
  return personId == null ? undefined : table.get(personId);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

/** The view hook: the person's presence, or nothing; re-renders when the table changes. */
export function usePresence(personId: string | null | undefined): Presence | undefined {
  return useSyncExternalStore(
    subscribe,
    () => presenceOf(personId),
    () => undefined,
  );
}
