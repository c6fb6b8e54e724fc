// The gates' state for this page and what other parts of the controller read of it (the first request, the
// replay of the introduction).
import { trackFunnel } from "../../core/api";
import { FIRST_REQUEST_KEY, firstExamples } from "../../core/session/first-request";
import type { Controller } from "../controller";
import { gateStoreOf, type GateStore } from "./state";

const PLACEMENT_PREFIX = "orvanet.placement-step:";

export const placementKey = (c: Controller) => PLACEMENT_PREFIX + c.draftAccount;

export function readKey(storage: Storage | null, key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function placementDone(c: Controller): boolean {
  return c.session !== null && readKey(c.deps.storage.local(), placementKey(c)) === "done";
}

// Read once per page: a remount (a language change) must not lose the new owner's first request.
const firstRequestAtLoad = new WeakMap<object, boolean>();

export function gatesOf(c: Controller): GateStore {
  return gateStoreOf(c.store, () => {
    let first = firstRequestAtLoad.get(c.store);
    if (first === undefined) {
      first = c.session !== null && readKey(c.deps.storage.session(), FIRST_REQUEST_KEY) === c.session.personId;
      firstRequestAtLoad.set(c.store, first);
    }
    return {
      firstRequest: first,
      firstRequestExamples: first ? firstExamples() : [],
      firstRunGraceOver: false,
      placementStepDone: placementDone(c),
      placementStepOpen: false,
      introReplay: false,
      connectionIntroDone: false,
    };
  });
}

/** The gate actions Help and the Box use: replay the introduction, end the first request. */
export function gateActions(c: Controller) {
  const gates = gatesOf(c);
  return {
    replayIntro: () => {
      c.store.set({ seenFirstRun: false });
      gates.set({ introReplay: true });
    },
    endFirstRequest: () => gates.set({ firstRequest: false }),
    firstRequest: () => gates.get().firstRequest,
    firstRequestExamples: () => gates.get().firstRequestExamples,
  };
}

/** What the send path needs of the new owner's first request: the flag, the offered examples, the funnel. */
export function firstRequestDeps(c: () => Controller) {
  return {
    firstRequest: () => gateActions(c()).firstRequest(),
    firstExamples: () => gateActions(c()).firstRequestExamples(),
    trackFunnel,
  };
}
