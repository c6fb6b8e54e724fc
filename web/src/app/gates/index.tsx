// The gates before the frame and the one way to change account: which full screen shows (selectGate), the gate
// state and its effects, and the screens each gate renders. Side effects run in effects, never while rendering.
import { useEffect, useMemo, useRef, type ReactNode } from "react";
import { accountKey, currentPerson, type State } from "../../core/state";
import { trackFunnel, type Placement } from "../../core/api";
import { getLegacyRecoveryNotice } from "../../core/persist";
import { ownedSubjects, placementsFor } from "../../core/records/subjects";
import { waitingFor } from "../../core/records/placements";
import { finishConnectionOnboarding, needsConnectionOnboarding } from "../../core/session/connection-onboarding";
import { FIRST_REQUEST_KEY, forgetFirstExamples, wantsNewCompany } from "../../core/session/first-request";
import { copy } from "../../copy";
import { BootScreen } from "../../screens/frame/BootScreen";
import { OpeningCompany, SignIn } from "../../screens/sign-in";
// The gates' own steps alone: the rest of the area is drawn by the frame, which loads apart.
import { FirstRun } from "../../screens/subjects/FirstRun";
import { PlacementStep } from "../../screens/subjects/PlacementStep";
import { ConnectCompanyStep } from "../../screens/connections";
import { showPlace } from "../../screens/frame/navigation";
import { createCompanyActions, type CompanyActions } from "../../core/actions/company-actions";
import { serviceApi } from "../../core/actions/company-api";
import { downloadJson } from "../../core/actions/downloads";
import type { ControllerActions } from "../../screens/frame";
import type { ChangeAccount } from "../actions";
import type { Controller } from "../controller";
import { accountChanger } from "./account";
import { personFacts, selectGate, type Gate, type GateInputs } from "./select";
import { pageSignInWiring, signInProps } from "./sign-in-actions";
import { useGateState, type GateState, type GateStore } from "./state";
import { gatesOf, placementDone, placementKey, readKey } from "./gate-state";

export { firstRequestDeps, gateActions } from "./gate-state";

export { selectGate, type Gate, type GateInputs } from "./select";
export type { GateState } from "./state";

export const FIRST_RUN_GRACE_MS = 3000;
const DEFAULT_COMPANY = "Orvanet";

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
    needsConnection: c.session !== null && needsConnectionOnboarding(c.draftAccount),
  };
}

const saveRecord = (c: Controller, state: State = c.store.get()) => c.deps.persistence.save(state, state.cursor);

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

function mergePlacements(c: Controller, incoming: readonly Placement[]): void {
  const session = c.session;
  if (!session) return;
  const account = accountKey(session.companyId, session.personId);
  const ids = new Set(incoming.map((p) => p.id).filter((id): id is string => typeof id === "string"));
  c.store.set((s) => {
    // The service withdraws this person's earlier pending suggestions when new ones arrive.
    const kept = placementsFor(s, account).filter(
      (p) =>
        !(typeof p.id === "string" && ids.has(p.id)) && !(p.personId === session.personId && p.status === "pending"),
    );
    return { placements: { account, list: [...kept, ...incoming] } };
  });
  void saveRecord(c).catch(() => {});
}

// The introduction renames and pictures this person through the company actions: the controller's, once it
// carries them, else the page's own.
const ownCompanyActions = new WeakMap<object, CompanyActions>();

function companyActionsFor(
  c: Controller,
  actions: ControllerActions,
): Pick<CompanyActions, "renameSelf" | "saveSelfPhoto"> | null {
  const given = (actions as Partial<{ company: CompanyActions }>).company;
  if (given) return given;
  if (!c.session) return null;
  let own = ownCompanyActions.get(c.store);
  if (!own) {
    const session = c.session;
    own = createCompanyActions({
      store: c.store,
      session: () => session,
      api: serviceApi,
      save: () => saveRecord(c),
      notice: (text) => actions.notice(text),
      downloadJson,
    });
    ownCompanyActions.set(c.store, own);
  }
  return own;
}

function renderFor(gate: Gate, c: Controller, gates: GateStore, actions: ControllerActions): ReactNode | null {
  const changeAccount = actions.changeAccount;
  const state = c.state;
  const session = c.session;
  const reload = () => c.deps.reload();
  switch (gate) {
    case "boot":
      if (c.loadError !== null) return <BootScreen failure={{ title: c.loadError }} onRetry={reload} />;
      return <BootScreen />;
    case "signIn":
      return (
        <SignIn
          {...signInProps(
            {
              recoveryNotice: c.desktopSignInError ?? getLegacyRecoveryNotice(),
              offline: c.connected === false,
              emailAvailable: c.emailAvailable,
              providers: c.providers,
              heldSignIns: c.heldSignIns,
              creating: wantsNewCompany(),
            },
            pageSignInWiring(() => saveRecord(c), reload, c.deps.platform.isDesktop),
          )}
        />
      );
    case "opening":
      return (
        <OpeningCompany
          offline={state.connectionStatus === "offline"}
          notice={c.notice}
          onTryAgain={reload}
          onSignOut={() => changeAccount({ kind: "signout" })}
        />
      );
    case "grace":
    case "introSkip":
      return <BootScreen />;
    case "placement":
      return (
        <PlacementStep
          token={session!.token}
          companyName={state.companyName || DEFAULT_COMPANY}
          meId={state.meId}
          areas={state.areas}
          people={state.people}
          onSubmitted={(placements) => mergePlacements(c, placements)}
          onTitleSaved={(title) =>
            c.store.set((s) => ({ people: s.people.map((p) => (p.id === s.meId ? { ...p, title } : p)) }))
          }
          onDone={() => {
            try {
              c.deps.storage.local()?.setItem(placementKey(c), "done");
            } catch {
              // The step may be offered again on this device; it can always be skipped.
            }
            gates.set({ placementStepOpen: false, placementStepDone: true });
          }}
        />
      );
    case "intro": {
      const me = currentPerson(state);
      const ownSubjects = ownedSubjects(state.areas, state.meId).map((a) => a.name);
      const hasPicture = Number(me?.avatarVersion ?? 0) > 0 || Boolean(state.profilePhotos?.[state.meId]);
      const company = companyActionsFor(c, actions);
      return (
        <FirstRun
          companyName={state.companyName || DEFAULT_COMPANY}
          isAdmin={me?.isAdmin === true}
          subjects={ownSubjects}
          restricted={me?.membershipKind === "collaborator"}
          profileDraft={state.profilePhotoDraft ?? null}
          currentName={me?.name ?? ""}
          {...(company ? { onSaveName: (name: string) => company.renameSelf(name) } : {})}
          {...(company && !hasPicture ? { onSavePhoto: (photo) => company.saveSelfPhoto(photo) } : {})}
          onDone={async () => {
            if (c.session) {
              finishConnectionOnboarding(c.draftAccount);
              gates.set({ connectionIntroDone: true });
            }
            const before = c.store.get().meId;
            await saveRecord(c, { ...c.store.get(), seenFirstRun: true });
            if (c.store.get().meId !== before) throw new Error(copy.shell.accountChanged);
            c.store.set({ seenFirstRun: true });
            gates.set({ introReplay: false });
          }}
        />
      );
    }
    case "connection": {
      const done = () => {
        finishConnectionOnboarding(c.draftAccount);
        gates.set({ connectionIntroDone: true });
      };
      return (
        <ConnectCompanyStep
          key={c.draftAccount}
          token={session!.token}
          account={c.draftAccount}
          onDone={done}
          onReview={() => {
            done();
            c.navigate(
              showPlace("people", {
                peoplePageAccount: c.draftAccount,
                companySetupOpen: true,
                peopleInviteOpen: false,
              }),
            );
          }}
        />
      );
    }
    case "frame":
      return null;
  }
}

/** The first gate that applies, or null for the frame. */
export function renderGate(c: Controller, actions: ControllerActions): ReactNode | null {
  const gates = gatesOf(c);
  const gate = selectGate(gateInputs(c, gates.get()));
  return renderFor(gate, c, gates, actions);
}
