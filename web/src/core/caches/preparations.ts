// The person's private AI preparations, held in memory for the signed-in session only.
import { useCallback, useSyncExternalStore } from "react";
import { clearOnSessionChange } from "../session/vault";

export type { AgentRunSummary } from "../records/agents";

export interface AgentPreparation {
  itemId: string;
  /** "ready" counts for the review number. */
  state: string;
  [field: string]: unknown;
}

/** The least of the state store these views read. */
export interface PreparationStore {
  get(): { connectionStatus?: "connecting" | "online" | "offline" };
  subscribe(listener: () => void): () => void;
}

const EMPTY: readonly AgentPreparation[] = Object.freeze([]);
const cache = new Map<string, readonly AgentPreparation[]>();
const listeners = new Set<() => void>();

function changed(): void {
  for (const listener of [...listeners]) listener();
}

/** Forgets every cached preparation; runs on every change of the current session. */
export function clearPreparationCache(): void {
  if (cache.size === 0) return;
  cache.clear();
  changed();
}

clearOnSessionChange(clearPreparationCache);

/** Keeps the preparations the service gave for a session's token. */
export function rememberPreparations(token: string, entries: readonly AgentPreparation[]): void {
  cache.set(token, Object.freeze(entries.filter((e) => typeof e?.itemId === "string" && typeof e?.state === "string")));
  changed();
}

/** The preparations held for a session's token. */
export function cachedPreparations(token: string): readonly AgentPreparation[] {
  return cache.get(token) ?? EMPTY;
}

function subscribeCache(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** This person's private preparations while online; nothing offline or without a session. */
export function useAgentPreparations(
  store: PreparationStore,
  token: string | null | undefined,
): { entries: readonly AgentPreparation[] } {
  const subscribe = useCallback(
    (listener: () => void) => {
      const offStore = store.subscribe(listener);
      const offCache = subscribeCache(listener);
      return () => {
        offStore();
        offCache();
      };
    },
    [store],
  );
  const read = () => (token && store.get().connectionStatus === "online" ? cachedPreparations(token) : EMPTY);
  const entries = useSyncExternalStore(subscribe, read, read);
  return { entries };
}
