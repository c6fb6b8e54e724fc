// The top of My queue: the team reviews, then, above the work, the AI-pause line for administrators, the
// placements this member may decide, and the administrator's setup list.
import type { CompanySettings } from "@orvanet/shared";
import { useMemo, type ReactNode } from "react";
import type { SessionClient } from "../../core/api";
import { approvable } from "../../core/records/placements";
import { canConnectTools } from "../../core/session/connections";
import { placementsFor } from "../../core/records/subjects";
import { accountKey, currentPerson, type State, type Store } from "../../core/state";
import { Notice } from "../../ui";
import { PlacementQueueLine } from "../subjects";
import { showsChecklist, useChecklistVersion } from "./checklist";
import { aiPauseLine, checklistFacts, type AiPause } from "./queue-top";
import { SetupChecklist } from "./SetupChecklist";
import { TeamReviewPage } from "./TeamReviewPage";

export interface QueueTopProps {
  store: Store;
  state: State;
  session: { companyId: string; personId: string } | null;
  client: SessionClient | null;
  draftAccount: string;
  nav: { openItemId: string | null };
  flags: { isAdmin: boolean; collaborator: boolean; aiPause: AiPause; talks: boolean };
  onOpen: (itemId: string) => void;
  /** Shows a place: the Subjects map, Connections, Talks. */
  onPlace: (place: "subjects" | "connections" | "talks") => void;
  /** The preparation to highlight for this account. */
  preparationItemId?: string | null;
  /** The Outlook daily check, when it has anything to check. */
  mailboxContent?: ReactNode;
}

/** The team reviews (with a session, while no item page lies over the queue). */
export function QueueReviews(props: QueueTopProps) {
  if (!props.session) return null;
  return (
    <TeamReviewPage
      compact
      visible={props.nav.openItemId === null}
      preparationItemId={props.preparationItemId ?? null}
      store={props.store}
      token={props.client?.token ?? null}
      onOpen={props.onOpen}
      mailboxContent={props.mailboxContent}
    />
  );
}

/** What stands above the work while no filter is active; null when nothing does. */
export function AboveWork(props: QueueTopProps) {
  const { state, session, flags } = props;
  useChecklistVersion();
  const me = currentPerson(state);
  const member = session !== null && !flags.collaborator;
  const settings = state.settings as Pick<CompanySettings, "aiMatching"> | null | undefined;
  const pause = aiPauseLine({
    isAdmin: flags.isAdmin,
    collaborator: flags.collaborator,
    aiPause: flags.aiPause,
    settings,
  });
  const account = session ? accountKey(session.companyId, session.personId) : null;
  // The placements this member may decide, as the service sent them.
  const placements = useMemo(() => {
    if (!member || !account) return [];
    const list = placementsFor(state, account);
    const mine = new Set(approvable(list, me).map((p) => p.id));
    return list.filter((p) => typeof p.id === "string" && mine.has(p.id));
  }, [member, account, state.placements, me]); // eslint-disable-line react-hooks/exhaustive-deps
  const checklist = member && flags.isAdmin && showsChecklist(props.draftAccount);
  const facts = useMemo(
    () => (checklist && session ? checklistFacts(session.personId, state.areas, state.people, state.items) : null),
    [checklist, session, state.areas, state.people, state.items],
  );
  const parts = [
    pause ? (
      <Notice key="pause" tone="warning" live={false} className="queue-above__pause">
        {pause}
      </Notice>
    ) : null,
    member && placements.length > 0 ? (
      <PlacementQueueLine
        key="placements"
        placements={placements}
        people={state.people}
        onOpenMap={() => props.onPlace("subjects")}
      />
    ) : null,
    facts && session ? (
      <SetupChecklist
        key="setup"
        account={props.draftAccount}
        companyName={state.companyName ?? state.settings?.name ?? "Orvanet"}
        token={props.client?.token ?? null}
        people={state.people}
        meId={session.personId}
        ownedSubjects={facts.ownedSubjects}
        handoffItem={facts.handoffItem}
        onOpenMap={() => props.onPlace("subjects")}
        {...(canConnectTools() ? { onOpenConnections: () => props.onPlace("connections") } : {})}
        {...(flags.talks ? { onOpenTalks: () => props.onPlace("talks") } : {})}
      />
    ) : null,
  ].filter((part) => part !== null);
  return parts.length > 0 ? <>{parts}</> : null;
}
