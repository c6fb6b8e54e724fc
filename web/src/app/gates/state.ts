// The gates' own state, held per page store outside React so that the gate hooks and the gate rendering read
// the same values; a change renders the controller again.
import { useSyncExternalStore } from "react";
import type { Store } from "../../core/state";

export interface GateState {
  firstRequest: boolean;
  firstRequestExamples: readonly string[];
  firstRunGraceOver: boolean;
  placementStepDone: boolean;
  placementStepOpen: boolean;
  introReplay: boolean;
  connectionIntroDone: boolean;
}

export interface GateStore {
  get(): GateState;
  set(patch: Partial<GateState>): void;
  subscribe(listener: () => void): () => void;
}

function gateStore(initial: GateState): GateStore {
  let state = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => state,
    set(patch) {
      const keys = Object.keys(patch) as (keyof GateState)[];
      if (keys.every((key) => state[key] === patch[key])) return;
      state = { ...state, ...patch };
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

const stores = new WeakMap<Store, GateStore>();

/** The gate state of this page store, made with its initial values on first use. */
export function gateStoreOf(store: Store, initial: () => GateState): GateStore {
  let found = stores.get(store);
  if (!found) {
    found = gateStore(initial());
    stores.set(store, found);
  }
  return found;
}

export function useGateState(gates: GateStore): GateState {
  return useSyncExternalStore(gates.subscribe, gates.get, gates.get);
}
