// The talk and brainstorm screens in their least form: the list of this kind, a chosen talk, a talk asked to
// start with a text, and a talk's wrap-up whose tasks can travel to their subjects. No talk service is reached
// from this build, so what needs one says so plainly and keeps the person's text.
import { useEffect, useState } from "react";
import type { Area, Person } from "@orvanet/shared";
import { copy } from "../../copy";
import { TALK_EVENT } from "../../core/sync/talk-events";
import {
  Badge,
  Button,
  Count,
  EmptyState,
  Icon,
  IconButton,
  Notice,
  Page,
  Panel,
  SplitPane,
  TextArea,
  VirtualList,
  cx,
  useNarrow,
} from "../../ui";
import type { TalkSummary } from "./summary";
import type { TalkTrip } from "./trip";
import "./talks.css";

export interface TalksProps {
  startWith: { kind: "talk" | "brainstorm"; text: string } | null;
  onStarted: () => void;
  guest: boolean;
  kind: "talk" | "brainstorm";
  token: string;
  meId: string;
  companyName: string | null;
  /** Absent for collaborators. */
  createSubject?: (name: string) => Promise<string>;
  people: Person[];
  areas: Area[];
  list: TalkSummary[];
  onTasksTravel: (trip: TalkTrip) => void;
  onRefreshList: () => void;
  notificationStyle: string | null;
  onNotificationStyle: (style: string) => void;
  selected: string | null;
  onSelect: (talkId: string) => void;
  onOpenExternal: (wrapupId: string) => void;
  onOpenItem: (itemId: string) => void;
  /** The wrap-up of the selected talk with the work it created, once the talk service reports one. */
  wrapup?: TalkTrip | null;
}

export function Talks({
  kind,
  list,
  selected,
  onSelect,
  onRefreshList,
  startWith,
  onStarted,
  onTasksTravel,
  wrapup,
  onOpenItem,
}: TalksProps) {
  useEffect(() => {
    const onTalk = () => onRefreshList();
    window.addEventListener(TALK_EVENT, onTalk);
    return () => window.removeEventListener(TALK_EVENT, onTalk);
  }, [onRefreshList]);

  // A start asked for this page is taken once; the text stays here since no talk can be started.
  const [asked, setAsked] = useState<string | null>(null);
  useEffect(() => {
    if (!startWith || startWith.kind !== kind) return;
    setAsked(startWith.text);
    onStarted();
  }, [startWith, kind, onStarted]);

  const narrow = useNarrow();
  // A narrow window shows one side: the chosen talk until its back button returns to the list.
  const [showing, setShowing] = useState(true);
  const shown = list.filter((t) => t.kind === kind);
  const talk = shown.find((t) => t.id === selected) ?? null;
  const brainstorm = kind === "brainstorm";
  const stops = wrapup && talk && (wrapup.talkId === undefined || wrapup.talkId === talk.id) ? wrapup.stops : [];

  const listPane =
    shown.length === 0 ? (
      <EmptyState
        icon={<Icon name="inbox" size={24} />}
        title={brainstorm ? copy.journey.brainstormEmpty : copy.journey.talksEmpty}
        description={copy.journey.talksEmptyBody}
      />
    ) : (
      <div className="talks__list">
        <VirtualList
          label={brainstorm ? copy.journey.brainstormTitle : copy.journey.talksList}
          items={shown}
          getKey={(t) => t.id}
          estimateSize={40}
          renderItem={(t) => (
            <button
              type="button"
              className={cx("talks__row", t.id === selected && "talks__row--selected")}
              aria-current={t.id === selected ? "true" : undefined}
              onClick={() => {
                setShowing(true);
                onSelect(t.id);
              }}
            >
              <span className="talks__title ui-truncate">{t.title}</span>
              {t.muted ? <Icon name="bell" size={12} /> : null}
              {t.unread > 0 ? (
                <Count
                  value={t.unread}
                  label={copy.journey.unread(t.unread)}
                  tone={t.mentionsMe || t.asksForMe ? "danger" : "accent"}
                />
              ) : null}
            </button>
          )}
        />
      </div>
    );

  const detail = talk ? (
    <div className="talks__detail">
      <div className="talks__detail-head">
        {narrow ? (
          <IconButton label={copy.talks.back} icon={<Icon name="arrowLeft" />} onClick={() => setShowing(false)} />
        ) : null}
        <h2 className="talks__detail-title">{talk.title}</h2>
      </div>
      {stops.length > 0 ? (
        <Panel title={copy.journey.wrapupTitle} description={copy.journey.wrapupTasks(stops.length)} level={3}>
          <ul className="talks__tasks">
            {stops.map((stop, i) => (
              <li key={`${stop.itemId ?? "ask"}-${i}`} className="talks__task">
                {stop.itemId ? (
                  <Button
                    size="sm"
                    variant="ghost"
                    onClick={() => onOpenItem(stop.itemId!)}
                    aria-label={copy.journey.tripOpen(stop.text)}
                  >
                    {stop.text}
                  </Button>
                ) : (
                  <span>
                    {stop.text} <Badge>{copy.journey.tripAsk}</Badge>
                  </span>
                )}
              </li>
            ))}
          </ul>
          <Button variant="primary" icon={<Icon name="send" />} onClick={() => onTasksTravel(wrapup!)}>
            {copy.journey.watchTravel}
          </Button>
        </Panel>
      ) : (
        <EmptyState compact icon={<Icon name="info" size={24} />} title={copy.journey.talkUnavailable} />
      )}
    </div>
  ) : (
    <EmptyState compact icon={<Icon name="info" size={24} />} title={copy.journey.pickTalk} />
  );

  return (
    <Page title={brainstorm ? copy.journey.brainstormTitle : copy.journey.talksTitle} scroll={false} className="talks">
      <div className="talks__body" data-kind={kind}>
        {asked !== null ? (
          <Notice tone="warning" onDismiss={() => setAsked(null)}>
            <div className="ui-stack">
              <span>{copy.journey.startUnavailable(kind)}</span>
              {asked !== "" ? <TextArea label={copy.journey.startText} value={asked} readOnly rows={3} /> : null}
            </div>
          </Notice>
        ) : null}
        <div className="talks__split">
          <SplitPane
            list={listPane}
            detail={detail}
            listLabel={brainstorm ? copy.journey.brainstormTitle : copy.journey.talksList}
            detailLabel={talk?.title ?? copy.journey.talksTitle}
            showDetail={talk !== null && showing}
          />
        </div>
      </div>
    </Page>
  );
}
