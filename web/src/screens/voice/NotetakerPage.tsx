// The meeting notes page. Recording needs a meeting service this build does not reach: the page says so plainly,
// keeps its start button off, and shows a recording's state only when a recorder reports one.
import { useId } from "react";
import { copy } from "../../copy";
import { useMeeting } from "../../core/state/meeting";
import { Button, EmptyState, Icon, Notice, Page, Panel } from "../../ui";
import "./voice.css";

export interface NotetakerPageProps {
  token: string;
  /** Active members' `id` and `name`. */
  people: { id: string; name: string }[];
  onOpened: (wrapupId: string) => void;
}

export function NotetakerPage({ people }: NotetakerPageProps) {
  const { phase } = useMeeting();
  const why = useId();
  return (
    <Page title={copy.frame.notetaker} subtitle={copy.voice.notetakerSubtitle} readable className="voice-page">
      <div className="voice-page__body" data-phase={phase}>
        {phase === "recording" || phase === "starting" || phase === "sending" ? (
          <Notice tone="info">{copy.voice.phaseRecording}</Notice>
        ) : null}
        {phase === "failed" ? <Notice tone="error">{copy.voice.phaseFailed}</Notice> : null}
        <Panel label={copy.voice.notetakerUnavailable}>
          <EmptyState
            level={2}
            icon={<Icon name="clock" size={24} />}
            title={copy.voice.notetakerUnavailable}
            description={<span id={why}>{copy.voice.notetakerNoService}</span>}
            actions={
              <Button variant="primary" disabled aria-describedby={why} icon={<Icon name="attach" />}>
                {copy.voice.startRecording}
              </Button>
            }
          />
        </Panel>
        <Panel title={copy.voice.howTitle} level={2}>
          <ol className="voice-steps">
            <li>{copy.voice.howStart}</li>
            <li>{copy.voice.howWrapup}</li>
            <li>{copy.voice.howTasks}</li>
          </ol>
          {people.length > 0 ? (
            <p className="ui-muted voice-page__members">{copy.voice.members(people.length)}</p>
          ) : null}
        </Panel>
      </div>
    </Page>
  );
}
