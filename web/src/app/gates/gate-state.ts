// The gates' state for this page, what the gates are chosen from, and what other parts of the controller read of
// it (the first request, the replay of the introduction).
import { trackFunnel } from "../../core/api";
import { placementsFor } from "../../core/records/subjects";
import { waitingFor } from "../../core/records/placements";
import { FIRST_REQUEST_KEY, firstExamples } from "../../core/session/first-request";
import type { State } from "../../core/state";
import type { Controller } from "../controller";
import { personFacts, type GateInputs } from "./select";
import { gateStoreOf, type GateState, type GateStore } from "./state";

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

/** What the gates are chosen from. */
export function gateInputs(c: Controller, g: GateState): GateInputs {
  const state = c.state;
  const facts = personFacts(state.people, state.areas, state.meId, c.deps.clock.now());
  const meNow = facts.meNow;
  const account = c.linkAccount ?? "";
  return {
    hydrated: state.hydrated,
    connected: c.connected,
    hasSession: c.session !== null,
    sessionPersonId: c.session?.personId ?? null,
    meId: state.meId,
    companyName: state.companyName,
    seenFirstRun: state.seenFirstRun,
    introReplay: g.introReplay,
    firstRequest: g.firstRequest,
    firstRunGraceOver: g.firstRunGraceOver,
    placementStepDone: g.placementStepDone,
    placementStepOpen: g.placementStepOpen,
    connectionIntroDone: g.connectionIntroDone,
    cameByLink: c.cameByLink,
    meJoined: facts.meJoined,
    collaborator: meNow?.membershipKind === "collaborator",
    isAdmin: meNow?.isAdmin === true,
    joinedRecently: facts.joinedRecently,
    soleFounder: facts.soleFounder,
    onMap: facts.onMap,
    placementPending: waitingFor(placementsFor(state, account), state.meId).length > 0,
    // This version cannot connect a directory, so its step is never offered, also to an account an older
    // version marked for it.
    needsConnection: false,
  };
}

export const saveRecord = (c: Controller, state: State = c.store.get()) => c.deps.persistence.save(state, state.cursor);
