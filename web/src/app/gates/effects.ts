// The gates' effects: the new owner's first-request bookkeeping, the gates' own steps, the placement step's key,
// the grace of a first launch, and the one way to change account.
import { useEffect, useMemo, useRef } from "react";
import { trackFunnel } from "../../core/api";
import { finishConnectionOnboarding } from "../../core/session/connection-onboarding";
import { FIRST_REQUEST_KEY, forgetFirstExamples } from "../../core/session/first-request";
import type { ChangeAccount } from "../actions";
import type { Controller } from "../controller";
import { accountChanger } from "./account";
import { gateInputs, gatesOf, placementDone, placementKey, readKey, saveRecord } from "./gate-state";
import { selectGate } from "./select";
import { useGateState } from "./state";

const FIRST_RUN_GRACE_MS = 3000;

/** 2. The new owner's first-request bookkeeping. */
export function useFirstRequestBookkeeping(c: Controller): void {
  const gates = gatesOf(c);
  const g = useGateState(gates);
  const storage = c.deps.storage.session;
  useEffect(() => {
    if (!gates.get().firstRequest) return;
    // Once per page: the mark leaves the tab and the funnel hears of it once, also under a remount.
    if (readKey(storage(), FIRST_REQUEST_KEY) === null) return;
    try {
      storage()?.removeItem(FIRST_REQUEST_KEY);
    } catch {
      // The mark then stays for this tab; the step is counted once all the same.
    }
    trackFunnel("onboarding_step", { step: "first_request" });
  }, [gates, storage]);
  // The first Box closing ends the first request (the first journey ends it too, as it closes the Box).
  const boxOpen = c.nav.overlay === "box";
  const boxWasOpen = useRef(boxOpen);
  useEffect(() => {
    const closed = boxWasOpen.current && !boxOpen;
    boxWasOpen.current = boxOpen;
    if (closed && gates.get().firstRequest) gates.set({ firstRequest: false });
  }, [boxOpen, gates]);
  // The Box closed or the first journey began: the examples are not offered again.
  useEffect(() => {
    if (g.firstRequest || g.firstRequestExamples.length === 0) return;
    forgetFirstExamples();
    gates.set({ firstRequestExamples: [] });
  }, [gates, g.firstRequest, g.firstRequestExamples]);
}

/** 21. Once hydrated with the session's person: a new owner's first run is marked seen; the gates' own steps. */
export function useGateProgress(c: Controller): void {
  const gates = gatesOf(c);
  const g = useGateState(gates);
  const { store, session } = c;
  const mine = session !== null && c.state.meId === session.personId;
  const hydrated = c.state.hydrated;
  const seen = c.state.seenFirstRun;
  const latest = useRef(c);
  latest.current = c;

  useEffect(() => {
    if (!g.firstRequest || !hydrated || !mine || seen) return;
    store.set({ seenFirstRun: true });
    void saveRecord(latest.current).catch(() => {});
  }, [g.firstRequest, hydrated, mine, seen, store]);

  const gate = selectGate(gateInputs(c, g));
  // The placement step, once shown, stays until it is finished.
  useEffect(() => {
    if (gate === "placement" && !gates.get().placementStepOpen) gates.set({ placementStepOpen: true });
  }, [gate, gates]);
  // A first visit through a link lands on what it names: the introduction is marked done without showing.
  const skipped = useRef(false);
  useEffect(() => {
    if (gate !== "introSkip" || skipped.current) return;
    skipped.current = true;
    const now = latest.current;
    if (now.session) {
      finishConnectionOnboarding(now.draftAccount);
      gates.set({ connectionIntroDone: true });
    }
    now.store.set({ seenFirstRun: true });
    void saveRecord(now).catch(() => {});
  }, [gate, gates]);
}

/** 29. The placement step's key is re-read when it changes. */
export function usePlacementKey(c: Controller): void {
  const gates = gatesOf(c);
  const key = placementKey(c);
  const latest = useRef(c);
  latest.current = c;
  useEffect(() => {
    const reread = () => gates.set({ placementStepDone: placementDone(latest.current) });
    reread();
    const changed = (event: StorageEvent) => {
      if (event.key === key || event.key === null) reread();
    };
    window.addEventListener("storage", changed);
    return () => window.removeEventListener("storage", changed);
  }, [gates, key]);
}

/** 31. The 3 s grace of a first launch. */
export function useFirstRunGrace(c: Controller): void {
  const gates = gatesOf(c);
  const clock = c.deps.clock;
  useEffect(() => {
    const timer = clock.setTimeout(() => gates.set({ firstRunGraceOver: true }), FIRST_RUN_GRACE_MS);
    return () => clock.clearTimeout(timer);
  }, [gates, clock]);
}

/** Saves, stops synchronisation and reloads into the chosen account. */
export function useChangeAccount(c: Controller): ChangeAccount {
  const latest = useRef(c);
  latest.current = c;
  return useMemo(() => {
    const change = accountChanger({
      store: c.store,
      sync: () => latest.current.syncRef.current,
      save: () => saveRecord(latest.current),
      reload: () => latest.current.deps.reload(),
      vault: c.deps.api,
    });
    return (next) => change(next);
    // The store and the page's dependencies never change during a page's life.
  }, [c.store]);
}
