// The talk and brainstorm pages: the talk screens of the place's kind for this account, or a plain empty state
// when this person has none of that kind to reach.
import { copy } from "../../copy";
import { EmptyState, Icon, Page } from "../../ui";
import type { Person } from "@orvanet/shared";
import { Talks, type TalkRosterEntry, type TalksSummary } from "../talks";
import { kindOfPlace } from "./talk-access";
import type { ScreenProps } from "./types";

const NO_SUMMARY: Pick<TalksSummary, "list" | "roster" | "refresh" | "notificationStyle" | "setNotificationStyle"> = {
  list: [],
  roster: [],
  refresh: () => {},
  notificationStyle: null,
  setNotificationStyle: () => {},
};

export function TalkPlace(props: ScreenProps & { place: "talks" | "brainstorm" }) {
  const kind = kindOfPlace(props.place)!;
  const summary = props.talkSummary ?? NO_SUMMARY;
  const { session, client, flags, actions, nav } = props;
  const shown = summary.list.filter((t) => t.kind === kind);
  if (!session || !client || !flags.talkReach[kind]) {
    return (
      <Page title={copy.frame[props.place]}>
        <EmptyState icon={<Icon name="info" size={24} />} title={copy.frame.talksUnavailable} />
      </Page>
    );
  }
  if (shown.length === 0 && nav.talkStart?.kind !== kind) {
    return (
      <Page title={copy.frame[props.place]}>
        <EmptyState
          icon={<Icon name="bell" size={24} />}
          title={kind === "talk" ? copy.frame.talksEmpty : copy.frame.brainstormsEmpty}
          description={copy.frame.talksNoService}
        />
      </Page>
    );
  }
  return (
    <Talks
      key={`${props.place}:${props.draftAccount}`}
      startWith={nav.talkStart?.kind === kind ? nav.talkStart : null}
      onStarted={() => actions.navigate({ talkStart: null })}
      guest={flags.collaborator}
      kind={kind}
      token={client.token}
      meId={session.personId}
      companyName={props.state.companyName ?? null}
      {...(actions.company && !flags.collaborator
        ? { createSubject: (name: string) => actions.company!.addSubjectFromEditor(name, session.personId) }
        : {})}
      people={
        flags.collaborator ? withRoster(props.state.people, summary.roster, session.companyId) : props.state.people
      }
      areas={props.state.areas}
      list={summary.list.filter((t) => t.kind === kind)}
      onTasksTravel={actions.journey?.startTalkTrip ?? (() => {})}
      onRefreshList={summary.refresh}
      notificationStyle={summary.notificationStyle}
      onNotificationStyle={summary.setNotificationStyle}
      selected={props.talkId}
      onSelect={(talkId) => props.setTalkId(talkId)}
      onOpenExternal={(id) => props.setExternalWrapupId(id)}
      onOpenItem={(itemId) => {
        if (props.state.items.some((i) => i.id === itemId)) actions.openItem(itemId);
      }}
    />
  );
}

/** A guest sees only some people; the talk roster names the others they share talks with. */
function withRoster(people: readonly Person[], roster: readonly TalkRosterEntry[], companyId: string): Person[] {
  const known = new Set(people.map((p) => p.id));
  const extra = roster
    .filter((r) => !known.has(r.id))
    .map((r): Person => ({
      id: r.id,
      companyId,
      name: r.name,
      email: "",
      role: null,
      isAdmin: false,
      deactivatedAt: null,
      avatarVersion: r.avatarVersion,
    }));
  return extra.length === 0 ? [...people] : [...people, ...extra];
}
