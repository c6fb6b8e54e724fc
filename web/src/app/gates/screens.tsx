// The screen each gate before the frame renders: sign-in, opening a company, the placement step, the introduction
// and the connection step. Side effects run in the gates' effects, never while rendering.
import type { ReactNode } from "react";
import { accountKey, currentPerson } from "../../core/state";
import type { Placement } from "../../core/api";
import { getLegacyRecoveryNotice } from "../../core/persist";
import { ownedSubjects, placementsFor } from "../../core/records/subjects";
import { finishConnectionOnboarding } from "../../core/session/connection-onboarding";
import { wantsNewCompany } from "../../core/session/first-request";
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
import type { Controller } from "../controller";
import { selectGate, type Gate } from "./select";
import { pageSignInWiring, signInProps } from "./sign-in-actions";
import type { GateStore } from "./state";
import { gateInputs, gatesOf, placementKey, saveRecord } from "./gate-state";

const DEFAULT_COMPANY = "Orvanet";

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
