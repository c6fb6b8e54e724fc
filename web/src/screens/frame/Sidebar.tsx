// The sidebar of places with their counts; on a narrow window the frame shows it as a drawer.
import type { ReactNode } from "react";
import { copy } from "../../copy";
import { Button, Icon, type IconName } from "../../ui";
import { NavItem, NavSection } from "../../ui/frame";
import type { OldPlace, Place } from "./navigation";

export interface DesignSidebarProps {
  notetaker: boolean;
  recording: boolean;
  talksEnabled: boolean;
  /** For a collaborator with talk access: which of talks and brainstorms exist. */
  guestTalks: { talks: boolean; brainstorm: boolean } | null;
  talkCount: number;
  brainstormCount: number;
  reviewCount: number;
  company: ReactNode;
  onHelp(): void;
  onSettings(): void;
  accountKey: string | null;
  canManagePeople: boolean;
  canManageConnections: boolean;
  active: Place | OldPlace;
  sentCount: number;
  sentNew: number;
  queueCount: number;
  queueNew: number;
  onNav(place: Place): void;
}

export function DesignSidebar(props: DesignSidebarProps) {
  const { active, onNav } = props;
  const entry = (place: Place, icon: IconName, count = 0, fresh = 0, label: ReactNode = copy.frame[place]) => (
    <NavItem
      key={place}
      label={label}
      icon={<Icon name={icon} size={16} />}
      current={active === place || (place === "queue" && active === "review")}
      count={fresh > 0 ? fresh : count}
      countLabel={fresh > 0 ? copy.frame.countNew(fresh) : undefined}
      countTone={fresh > 0 ? "accent" : "neutral"}
      onClick={() => onNav(place)}
    />
  );
  const talks = props.talksEnabled || (props.guestTalks?.talks ?? false);
  const brainstorm = props.talksEnabled || (props.guestTalks?.brainstorm ?? false);
  return (
    <div className="frame-sidebar">
      {props.company ? <div className="frame-sidebar__company">{props.company}</div> : null}
      <NavSection>
        {entry("queue", "inbox", props.queueCount + props.reviewCount, props.queueNew)}
        {entry("sent", "send", props.sentCount, props.sentNew)}
        {talks ? entry("talks", "bell", props.talkCount) : null}
        {brainstorm ? entry("brainstorm", "edit", props.brainstormCount) : null}
        {props.notetaker
          ? entry(
              "notetaker",
              "attach",
              0,
              0,
              props.recording ? (
                <>
                  {copy.frame.notetaker}
                  <span className="frame-sidebar__recording">
                    <span className="frame-sidebar__dot" aria-hidden="true" />
                    {copy.frame.recording}
                  </span>
                </>
              ) : undefined,
            )
          : null}
      </NavSection>
      <NavSection title={copy.frame.organise}>
        {entry("subjects", "pin")}
        {props.canManagePeople ? entry("people", "person") : null}
        {entry("archive", "clock")}
        {props.canManageConnections ? entry("connections", "external") : null}
        {entry("progress", "refresh")}
      </NavSection>
      <div className="frame-sidebar__foot">
        <Button variant="ghost" size="sm" icon={<Icon name="info" size={16} />} onClick={props.onHelp}>
          {copy.frame.help}
        </Button>
        <Button variant="ghost" size="sm" icon={<Icon name="settings" size={16} />} onClick={props.onSettings}>
          {copy.frame.settings}
        </Button>
      </div>
    </div>
  );
}
