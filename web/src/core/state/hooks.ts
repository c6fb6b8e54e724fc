// View hooks on React's external-store subscription.
import { useSyncExternalStore } from "react";
import type { Store } from "./store";
import type { State } from "./types";

/**
 * Subscribes a view to every change and returns the selector applied to the visible view.
 * The selector must return values that keep their identity while the record is unchanged.
 */
export function useStore<T>(store: Store, selector: (view: State) => T): T {
  const snapshot = () => selector(store.visible());
  return useSyncExternalStore(store.subscribe, snapshot, snapshot);
}

/** As `useStore`, but on the draft path: it also sees changes of the drafts alone. */
export function useDraftStore<T>(store: Store, selector: (view: State) => T): T {
  const snapshot = () => selector(store.visible());
  return useSyncExternalStore(store.subscribeDrafts, snapshot, snapshot);
}
