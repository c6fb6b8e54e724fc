// The Subjects place: the map, or the owner editor while owner editing is on, wired to the company actions.
import { useMemo, useSyncExternalStore, type ReactNode } from "react";
import type { CompanyActions, OwnerOffer } from "../../core/actions/company-actions";
import { placementsFor, splitsFor } from "../../core/records/subjects";
import type { State, Store } from "../../core/state";
import type { MapJourney } from "./JourneyMap";
import { OwnershipDirectory } from "./OwnershipDirectory";
import { SubjectWorkspace } from "./SubjectWorkspace";

/** What the place needs of the frame's screen props. */
export interface SubjectsPlaceProps {
  store: Store;
  state: State;
  session: { companyId: string; personId: string } | null;
  accountKey: string | null;
  now: string;
  nav: {
    subjectsEditing: boolean;
    /** A subject (and item) to show; the token makes each request new. */
    recordTarget?: { subjectId: string; itemId: string | null; token: number } | null;
    /** The item to show on the map. */
    inspectedItemId?: string | null;
  };
  flags: { collaborator: boolean; isAdmin: boolean; steadyOffline: boolean };
  actions: {
    company?: CompanyActions;
    openItem(itemId: string): void;
    navigate(patch: { subjectsEditing?: boolean; peopleInviteOpen?: boolean }): void;
    showPlace(place: "people"): void;
  };
  /** Work travelling on the map (a sent request or a wrap-up's task) and the card docked over it. */
  journey?: MapJourney | null;
  journeyCard?: ReactNode;
  /** The Progress trends on the overview (only where talks are available). */
  overviewTrends?: ReactNode;
}

const NO_OFFERS: readonly OwnerOffer[] = [];
const quiet = () => () => {};

export function SubjectsPlace({
  state,
  session,
  accountKey,
  now,
  nav,
  flags,
  actions,
  journey,
  journeyCard,
  overviewTrends,
}: SubjectsPlaceProps) {
  const company = actions.company;
  const member = company !== undefined && !flags.collaborator;
  const manager = member && flags.isAdmin;
  const offers = useSyncExternalStore(
    company ? company.ownerOffers.subscribe : quiet,
    company ? company.ownerOffers.current : () => NO_OFFERS,
  );
  const key = accountKey ?? "";
  const placements = useMemo(() => placementsFor(state, key), [state.placements, key]);
  const splits = useMemo(() => splitsFor(state, key), [state.subjectSplits, key]);

  if (member && nav.subjectsEditing) {
    return (
      <OwnershipDirectory
        areas={state.areas}
        people={state.people}
        suggestions={offers}
        meId={state.meId}
        onDone={() => actions.navigate({ subjectsEditing: false })}
        onSetOwner={(areaId, ids, expected) => company.setSubjectOwners(areaId, ids, expected)}
        onSetFallback={(areaId, personId) => company.setSubjectFallback(areaId, personId)}
        onAddArea={(name, ownerId) => company.addSubjectFromEditor(name, ownerId)}
        onRename={(areaId, name, catchAll, cadence) => company.renameSubject(areaId, name, catchAll, cadence)}
      />
    );
  }
  return (
    <SubjectWorkspace
      areas={state.areas}
      people={state.people}
      items={state.items}
      events={state.events}
      now={now}
      timezone={state.timezone}
      meId={state.meId}
      offline={flags.steadyOffline}
      myOrder={state.subjectOrder?.[key]}
      onOpen={(itemId) => actions.openItem(itemId)}
      journey={journey ?? null}
      journeyCard={journeyCard}
      recordTarget={nav.recordTarget ?? null}
      inspectedItemId={nav.inspectedItemId ?? null}
      overviewTrends={overviewTrends}
      onReorderSubjects={company ? (ids) => company.reorderSubjects(ids) : undefined}
      {...(member
        ? {
            onEdit: () => actions.navigate({ subjectsEditing: true }),
            onSetOwners: (areaId: string, ids: string[], expected?: string[]) =>
              company.setSubjectOwners(areaId, ids, expected),
            onAddSubject: (id: string, name: string, ownerIds: string[], catchAll: boolean, parentId: string | null) =>
              company.addSubject(id, name, ownerIds[0] ?? null, ownerIds, false, catchAll, parentId),
            onMoveSubject: (areaId: string, parentId: string | null) => company.moveSubject(areaId, parentId),
            onInviteToSubject: (areaId: string, email: string) => company.inviteToSubject(areaId, email),
            onAddPeople: () => {
              actions.showPlace("people");
              actions.navigate({ peopleInviteOpen: true });
            },
            ...(session
              ? {
                  placements: { list: placements, onDecide: company.decidePlacement },
                  splits: {
                    list: splits,
                    onAccept: company.acceptSubjectSplit,
                    onDismiss: company.dismissSubjectSplit,
                  },
                }
              : {}),
          }
        : {})}
      {...(manager
        ? {
            onRenameSubject: (areaId: string, name: string) => company.renameSubject(areaId, name),
            onRemoveSubject: (areaId: string, moveOpenTo?: string) => company.removeSubject(areaId, moveOpenTo),
            onPreviewRemoval: (areaId: string) => company.previewRemoval(areaId),
            onRestoreSubject: (areaId: string) => company.restoreSubject(areaId),
          }
        : {})}
    />
  );
}
