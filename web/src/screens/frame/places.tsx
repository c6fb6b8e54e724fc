// The frame's tables: which screen each place, overlay and the item page show. Adding a place is one row here.
import type { ReactNode } from "react";
import { NARROW_WIDTH, Notice } from "../../ui";
import { copy } from "../../copy";
import { itemOf } from "../../core/state";
import type { Overlay, Place } from "./navigation";
import { ItemPage } from "../conversation";
import { PeoplePlace } from "../people";
import { subjectCreation } from "../subjects";
import { SettingsHost, companySettingsActions } from "../settings";
import { deviceAccountProps } from "../sign-in";
import { showPlace } from "./navigation";
import { StandInWork } from "./StandIn";
import type { ScreenProps } from "./types";
import { QueuePlace } from "../queue";
import { BoxOverlay } from "../box";
import { Shortcuts } from "./Shortcuts";
import { platform } from "../../shell/platform";
import { ProgressPlace } from "../progress";
import { NotetakerPage } from "../voice";
import { ExternalWrapup } from "../talks";
import { TalkPlace } from "./TalkPlace";
import { JourneySubjects } from "./journey";
import { ConnectionsPlace } from "../connections";
import { AskOverlay } from "../ask";
import { accountKey } from "../../core/records/accounts";

export interface PlaceRow {
  id: Place;
  label: () => string;
  render: (props: ScreenProps) => ReactNode;
  /** Shown in the switcher only when this holds; always when absent. */
  shown?: (props: ScreenProps) => boolean;
}

export interface OverlayRow {
  id: Exclude<Overlay, "none">;
  render: (props: ScreenProps) => ReactNode;
}

export const PLACE_TABLE: readonly PlaceRow[] = [
  { id: "queue", label: () => copy.frame.queue, render: (props) => <QueuePlace {...props} /> },
  // ---- places (one row each) ----
  { id: "sent", label: () => copy.frame.sent, render: (props) => <QueuePlace {...props} /> },
  { id: "subjects", label: () => copy.frame.subjects, render: (props) => <JourneySubjects {...props} /> },
  {
    id: "notetaker",
    label: () => copy.frame.notetaker,
    render: (p) =>
      p.client ? (
        <NotetakerPage
          key={p.draftAccount}
          token={p.client.token}
          people={p.state.people
            .filter((x) => x.deactivatedAt == null && x.membershipKind !== "collaborator")
            .map((x) => ({ id: x.id, name: x.name }))}
          onOpened={(id) => p.setExternalWrapupId(id)}
        />
      ) : null,
    shown: (p) => p.flags.notetakerOn,
  },
  {
    id: "progress",
    label: () => copy.frame.progress,
    render: (props) => <ProgressPlace key={props.draftAccount} {...props} />,
  },
  { id: "talks", label: () => copy.frame.talks, render: (props) => <TalkPlace {...props} place="talks" /> },
  {
    id: "brainstorm",
    label: () => copy.frame.brainstorm,
    render: (props) => <TalkPlace {...props} place="brainstorm" />,
  },
  {
    id: "people",
    label: () => copy.frame.people,
    render: (props) => <PeoplePlace {...props} />,
    shown: (props) => !props.flags.collaborator && props.session !== null,
  },
  {
    id: "connections",
    label: () => copy.frame.connections,
    render: (props) => <ConnectionsPlace {...props} />,
    shown: (props) => !props.flags.collaborator && props.session !== null,
  },
];

export const OVERLAY_TABLE: readonly OverlayRow[] = [
  // ---- overlays (one row each) ----
  {
    id: "shortcuts",
    render: (p) => (
      <Shortcuts
        restricted={p.flags.collaborator}
        desktop={platform.isDesktop}
        severalCompanies={p.flags.severalCompanies}
        talks={p.flags.talks}
        onClose={p.actions.closeOverlay}
        onShowIntro={() => p.actions.showIntro?.()}
        onStart={(kind) =>
          kind === "write" || !p.flags.talks ? p.actions.openOverlay("box") : p.actions.startTalk(kind, "")
        }
      />
    ),
  },
  { id: "box", render: (props) => <BoxOverlay {...props} /> },
  { id: "ask", render: (props) => <AskOverlay key={props.nav.openItemId ?? ""} {...props} /> },
  {
    id: "settings",
    render: (p) =>
      p.session && p.accountKey ? (
        <SettingsHost
          key="settings"
          store={p.store}
          state={p.state}
          client={p.client}
          companyId={p.session.companyId}
          accountKey={p.accountKey}
          me={p.state.people.find((person) => person.id === p.session!.personId)}
          collaborator={p.flags.collaborator}
          isAdmin={p.flags.isAdmin}
          {...(p.actions.company
            ? companySettingsActions(p.actions.company, p.flags.isAdmin && !p.flags.collaborator)
            : {})}
          openOn={p.nav.settingsOpenOn}
          onLanguageChosen={p.actions.keepSettingsOpen}
          onClose={p.actions.closeOverlay}
          {...deviceAccountProps({
            session: p.session,
            companyName: p.state.companyName,
            collaborator: p.flags.collaborator,
            changeAccount: p.actions.changeAccount,
            onAddSubjects: () => p.actions.navigate(showPlace("subjects", { subjectsEditing: true })),
          })}
        />
      ) : null,
  },
];

/**
 * The page of one open item, over everything, with what the frame shows above its conversation (the operations
 * needing attention); null renders nothing for an id not (or no longer) in the store.
 */
export const ITEM_PAGE: (props: ScreenProps, itemId: string, above?: ReactNode) => ReactNode = (
  props,
  itemId,
  above = null,
) => {
  // ---- the item page ----
  const { session, client, actions, nav } = props;
  const item = itemOf(props.store.idIndex(), props.state.items, itemId);
  if (!session || !client || !actions.items || !item) return null;
  const place = nav.designNav;
  const placeLabel = PLACE_TABLE.find((row) => row.id === place)?.label() ?? copy.frame.queue;
  const backLabel =
    place === "review"
      ? copy.askAi.review
      : place === "ai"
        ? copy.items.askAi
        : nav.designQuery !== null
          ? copy.shell.backToSearch
          : copy.shell.backTo(placeLabel);
  const subjectId = item.areaId && props.state.areas.some((a) => a.id === item.areaId) ? item.areaId : null;
  const focusReply = nav.replyNavigation?.itemId === itemId && nav.replyNavigation.account === props.draftAccount;
  const prepared = actions.hasReadyPreparation?.(itemId) === true;
  const sheet = nav.designSnoozing === itemId ? "snooze" : nav.notMineItemId === itemId ? "notmine" : null;
  // Work on this item the service keeps failing: it says so, so nobody takes it for sent.
  const waits = props.state.outboxWaits;
  const retrying =
    waits !== undefined && props.state.pending.some((op) => op.itemId === itemId && waits[op.id] !== undefined);
  const shown = retrying ? (
    <>
      {above}
      <Notice tone="warning">{copy.conversation.actionRetrying}</Notice>
    </>
  ) : (
    above
  );
  return (
    <ItemPage
      key={`${accountKey(session.companyId, session.personId)}:${itemId}`}
      store={props.store}
      state={props.state}
      itemId={itemId}
      meId={session.personId}
      client={client}
      now={props.now}
      actions={actions.items}
      collaborator={props.flags.collaborator}
      backLabel={backLabel}
      onBack={actions.closeItem}
      above={shown}
      initialReplyFocus={focusReply}
      onReplyFocusConsumed={() => actions.navigate({ replyNavigation: null })}
      sheet={sheet}
      onSheet={(next) =>
        actions.dispatch(
          next === "notmine"
            ? { type: "notMineSheet", itemId }
            : { type: "snoozeSheet", itemId: next === "snooze" ? itemId : null },
        )
      }
      onAskAi={() => actions.openOverlay("ask")}
      onReviewPreparation={
        prepared
          ? () => actions.dispatch({ type: "reviewPreparation", itemId, account: props.draftAccount })
          : undefined
      }
      onAddPeople={
        props.flags.collaborator
          ? undefined
          : () => actions.dispatch({ type: "addPeople", account: props.draftAccount })
      }
      onManageOwners={() => actions.dispatch({ type: "manageOwners" })}
      {...(actions.company ? subjectCreation(props, actions.company, actions.items, itemId) : {})}
      onOpenSubject={subjectId ? () => actions.dispatch({ type: "openSubject", itemId, subjectId }) : undefined}
      onOpenConnections={() => actions.dispatch({ type: "connections" })}
    />
  );
};

/** The private review of an outside conversation, over the page while its id is set (a session only). */
export const EXTERNAL_WRAPUP: (props: ScreenProps) => ReactNode = (p) => {
  // ---- the outside wrap-up ----
  const { session, client, actions, externalWrapupId: id } = p;
  if (!session || !client || id === null) return null;
  const company = actions.company;
  return (
    <ExternalWrapup
      key={`${p.draftAccount}:${id}`}
      token={client.token}
      meId={session.personId}
      companyName={p.state.companyName ?? null}
      {...(company && !p.flags.collaborator
        ? { createSubject: (name: string) => company.addSubjectFromEditor(name, session.personId) }
        : {})}
      people={p.state.people}
      areas={p.state.areas}
      wrapupId={id}
      onClose={() => p.setExternalWrapupId(null)}
      onTasksTravel={(trip) => {
        // The trip runs on wide windows only, and comes back to this sheet when it ends.
        if (!actions.journey || trip.stops.length === 0 || window.innerWidth < NARROW_WIDTH) return;
        p.setExternalWrapupId(null);
        actions.journey.startTalkTrip(trip);
      }}
      onOpenItem={(itemId) => {
        if (!p.state.items.some((i) => i.id === itemId)) return;
        p.setExternalWrapupId(null);
        actions.openItem(itemId);
      }}
    />
  );
};
