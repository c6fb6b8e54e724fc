// The talk and brainstorm screens, in their least form: the list the controller passes, a choice of talk,
// and a fresh list whenever the live channel says a talk changed.
import { useEffect } from "react";
import type { Area, Person } from "@orvanet/shared";
import { TALK_EVENT } from "../../core/sync/talk-events";
import type { TalkSummary } from "./summary";
import type { TalkTrip } from "./trip";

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
}

export function Talks({ kind, list, selected, onSelect, onRefreshList }: TalksProps) {
  useEffect(() => {
    const onTalk = () => onRefreshList();
    window.addEventListener(TALK_EVENT, onTalk);
    return () => window.removeEventListener(TALK_EVENT, onTalk);
  }, [onRefreshList]);
  const shown = list.filter((t) => t.kind === kind);
  return (
    <section className="talks" data-kind={kind}>
      <ul className="talks__list">
        {shown.map((talk) => (
          <li key={talk.id}>
            <button type="button" aria-current={talk.id === selected ? "true" : undefined} onClick={() => onSelect(talk.id)}>
              {talk.title}
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
