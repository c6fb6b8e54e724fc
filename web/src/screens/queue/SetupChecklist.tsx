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
  onOpenConnections: () => void;
  /** Absent without talks. */
  onOpenTalks?: () => void;
}

interface Step {
  id: string;
  title: string;
  hint: string;
  done: boolean;
  action?: ReactNode;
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
  const steps: Step[] = [
    {
      id: "subjects",
      title: copy.queueTop.stepSubjects,
      done: props.ownedSubjects > 0,
      hint: props.ownedSubjects > 0 ? copy.queueTop.stepSubjectsDone(props.ownedSubjects) : copy.queueTop.stepSubjectsHint,
      action: go(copy.queueTop.openMap, props.onOpenMap)
    },
    {
      id: "people",
      title: copy.queueTop.stepPeople,
      done: colleagues > 0,
      hint: colleagues > 0 ? copy.queueTop.stepPeopleDone(colleagues) : copy.queueTop.stepPeopleHint
    },
    {
      id: "request",
      title: copy.queueTop.stepRequest,
      done: props.handoffItem !== null,
      hint: props.handoffItem ? copy.queueTop.stepRequestDone(clip(props.handoffItem.body)) : copy.queueTop.stepRequestHint,
      ...(props.handoffItem ? { action: go(copy.queueTop.seeOnMap, props.onOpenMap) } : {})
    },
    {
      id: "connections",
      title: copy.queueTop.stepConnections,
      done: visited.includes("connections"),
      hint: copy.queueTop.stepConnectionsHint,
      action: go(copy.queueTop.openConnections, () => {
        visitStep(account, "connections");
        props.onOpenConnections();
      })
    }
  ];
  const openTalks = props.onOpenTalks;
  if (openTalks) {
    steps.push({
      id: "talks",
      title: copy.queueTop.stepTalks,
      done: visited.includes("talks"),
      hint: copy.queueTop.stepTalksHint,
      action: go(copy.queueTop.openTalks, () => {
        visitStep(account, "talks");
        openTalks();
      })
    });
  }
  const done = steps.filter((s) => s.done).length;
  const all = done === steps.length;
  useEffect(() => {
    if (!all) return;
    finishChecklist(account);
    showToast({ text: copy.queueTop.setupDone, tone: "success" });
  }, [all, account]);
  if (all) return null;

  return (
    <Panel
      title={copy.queueTop.setupTitle(props.companyName)}
      description={copy.queueTop.setupProgress(done, steps.length)}
      className="queue-setup"
      actions={<IconButton size="sm" icon={<Icon name="close" size={14} />} label={copy.queueTop.setupHide} onClick={() => hideChecklist(account)} />}
    >
      <ProgressLine value={done} max={steps.length} label={copy.queueTop.setupProgress(done, steps.length)} announce={false} />
      <ol className="queue-setup__steps">
        {steps.map((step) => (
          <li key={step.id} className={cx("queue-setup__step", step.done && "queue-setup__step--done")}>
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
            {step.action && !(step.done && step.id !== "request") ? <span className="queue-setup__action">{step.action}</span> : null}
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
