// The new owner's setup list above My queue: each step says what it is for, shows when it is done, and leads to
// the place where it is done. It leaves for good once hidden or once every step is done.
import type { Item, Person } from "@orvanet/shared";
import { useEffect, type ReactNode } from "react";
import { copy } from "../../copy";
import { Button, Icon, IconButton, Panel, ProgressLine, cx } from "../../ui";
import { showToast } from "../../ui/frame";
import { finishChecklist, hideChecklist, useChecklistVersion, visitStep, visitedSteps } from "./checklist";

export interface SetupChecklistProps {
  account: string;
  companyName: string;
  token: string | null;
  people: readonly Person[];
  meId: string;
  /** Live leaf subjects other than the catch-all that this person owns. */
  ownedSubjects: number;
  /** Their newest open public item with a subject that is not an FYI. */
  handoffItem: Item | null;
  onOpenMap: () => void;
  /** Absent where this version cannot connect outside tools. */
  onOpenConnections?: () => void;
  /** Absent without talks. */
  onOpenTalks?: () => void;
}

interface Step {
  id: string;
  title: string;
  hint: string;
  done: boolean;
  action?: ReactNode;
  /** A step this version cannot do: shown as such, and left out of the count. */
  unavailable?: boolean;
}

export function SetupChecklist(props: SetupChecklistProps) {
  const { account } = props;
  useChecklistVersion();
  const visited = visitedSteps(account);
  const colleagues = props.people.filter((p) => p.id !== props.meId && p.deactivatedAt == null).length;
  const go = (label: string, run: () => void) => (
    <Button size="sm" onClick={run}>
      {label}
    </Button>
  );
  // A step done by going to its place; where this version cannot do it, it says so instead.
  const placeStep = (
    id: "connections" | "talks",
    title: string,
    hint: string,
    label: string,
    open: (() => void) | undefined,
  ): Step =>
    open
      ? {
          id,
          title,
          hint,
          done: visited.includes(id),
          action: go(label, () => {
            visitStep(account, id);
            open();
          }),
        }
      : { id, title, hint: copy.queueTop.stepUnavailable, done: false, unavailable: true };
  const steps: Step[] = [
    {
      id: "subjects",
      title: copy.queueTop.stepSubjects,
      done: props.ownedSubjects > 0,
      hint:
        props.ownedSubjects > 0 ? copy.queueTop.stepSubjectsDone(props.ownedSubjects) : copy.queueTop.stepSubjectsHint,
      action: go(copy.queueTop.openMap, props.onOpenMap),
    },
    {
      id: "people",
      title: copy.queueTop.stepPeople,
      done: colleagues > 0,
      hint: colleagues > 0 ? copy.queueTop.stepPeopleDone(colleagues) : copy.queueTop.stepPeopleHint,
    },
    {
      id: "request",
      title: copy.queueTop.stepRequest,
      done: props.handoffItem !== null,
      hint: props.handoffItem
        ? copy.queueTop.stepRequestDone(clip(props.handoffItem.body))
        : copy.queueTop.stepRequestHint,
      ...(props.handoffItem ? { action: go(copy.queueTop.seeOnMap, props.onOpenMap) } : {}),
    },
    placeStep(
      "connections",
      copy.queueTop.stepConnections,
      copy.queueTop.stepConnectionsHint,
      copy.queueTop.openConnections,
      props.onOpenConnections,
    ),
    placeStep(
      "talks",
      copy.queueTop.stepTalks,
      copy.queueTop.stepTalksHint,
      copy.queueTop.openTalks,
      props.onOpenTalks,
    ),
  ];
  const counted = steps.filter((s) => !s.unavailable);
  const done = counted.filter((s) => s.done).length;
  const all = done === counted.length;
  useEffect(() => {
    if (!all) return;
    finishChecklist(account);
    showToast({ text: copy.queueTop.setupDone, tone: "success" });
  }, [all, account]);
  if (all) return null;

  return (
    <Panel
      title={copy.queueTop.setupTitle(props.companyName)}
      description={copy.queueTop.setupProgress(done, counted.length)}
      className="queue-setup"
      actions={
        <IconButton
          size="sm"
          icon={<Icon name="close" size={14} />}
          label={copy.queueTop.setupHide}
          onClick={() => hideChecklist(account)}
        />
      }
    >
      <ProgressLine
        value={done}
        max={counted.length}
        label={copy.queueTop.setupProgress(done, counted.length)}
        announce={false}
      />
      <ol className="queue-setup__steps">
        {steps.map((step) => (
          <li
            key={step.id}
            className={cx(
              "queue-setup__step",
              step.done && "queue-setup__step--done",
              step.unavailable && "queue-setup__step--unavailable",
            )}
          >
            <span className="queue-setup__mark" aria-hidden="true">
              {step.done ? <Icon name="check" size={14} /> : null}
            </span>
            <span className="queue-setup__text">
              <span className="queue-setup__title">
                {step.title}
                {step.done ? <span className="ui-visually-hidden">{` (${copy.queueTop.stepDone})`}</span> : null}
              </span>
              <span className="queue-setup__hint">{step.hint}</span>
            </span>
            {step.action && !(step.done && step.id !== "request") ? (
              <span className="queue-setup__action">{step.action}</span>
            ) : null}
          </li>
        ))}
      </ol>
    </Panel>
  );
}

function clip(text: string): string {
  const line = text.replace(/\s+/g, " ").trim();
  return line.length > 60 ? `${line.slice(0, 60)}…` : line;
}
