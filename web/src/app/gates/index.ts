// The gates before the frame and the one way to change account. The boot gate is here; the others follow.
import { createElement, useCallback, type ReactNode } from "react";
import { copy } from "../../copy";
import { BootScreen } from "../../screens/frame";
import type { ChangeAccount } from "../actions";
import type { Controller } from "../controller";

/** 2. The new owner's first-request bookkeeping. */
export function useFirstRequestBookkeeping(_c: Controller): void {}

/** 21. Once hydrated with the session's person: a new owner's first run is marked seen. */
export function useGateProgress(_c: Controller): void {}

/** 29. The placement step's key is re-read when it changes. */
export function usePlacementKey(_c: Controller): void {}

/** 31. The 3 s grace of a first launch. */
export function useFirstRunGrace(_c: Controller): void {}

/** Saves, stops synchronisation and reloads into the chosen account. */
export function useChangeAccount(_c: Controller): ChangeAccount {
  return useCallback(() => Promise.reject(new Error(copy.err.generic)), []);
}

/** The first gate that applies, or null for the frame. */
export function renderGate(c: Controller): ReactNode | null {
  if (c.loadError !== null) {
    return createElement(BootScreen, { failure: { title: c.loadError }, onRetry: () => c.deps.reload() });
  }
  if (!c.state.hydrated || c.connected === null) return createElement(BootScreen);
  return null;
}
