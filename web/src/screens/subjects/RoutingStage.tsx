// The full-window stage after a wrap-up: the created tasks line up with the subject each is going to, and once
// the list is ready the stage hands over to the map underneath and fades away.
import { useEffect, useLayoutEffect, useRef } from "react";
import { subjectPath, type Area, type Item, type Person } from "@orvanet/shared";
import { copy } from "../../copy";
import { Badge, Button, Dialog, Icon, ProgressLine } from "../../ui";
import { useReducedMotion } from "./JourneyMap";

interface StageStop {
  itemId?: string;
  areaId?: string;
  text: string;
}

export interface RoutingStageProps {
  trip: { talkId?: string; externalWrapupId?: string; finished: boolean; stops: readonly StageStop[] };
  phase: "preparing" | "handoff";
  items: readonly Item[];
  areas: readonly Area[];
  people: readonly Person[];
  /** The list is ready to hand over. */
  onReady: () => void;
  /** The stage has handed over and gone. */
  onDone: () => void;
  /** Skip or Escape: go straight to the map. */
  onSkip: () => void;
  /** The controller's own reading of the motion preference (the window's is followed as well). */
  reducedMotion?: boolean;
}

/** How long the list shows before it hands over, so it can be read. */
const SHOW_MS = 1600;

export function RoutingStage({
  trip,
  phase,
  items,
  areas,
  people,
  onReady,
  onDone,
  onSkip,
  reducedMotion,
}: RoutingStageProps) {
  const reduced = useReducedMotion() || reducedMotion === true;
  const skip = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLOListElement>(null);
  // Ready once every created item has reached this device (the stage's own time limit lies with the controller).
  const arrived = trip.stops.every((stop) => stop.itemId === undefined || items.some((i) => i.id === stop.itemId));
  const told = useRef({ ready: false, done: false });

  useEffect(() => {
    if (phase !== "preparing" || !arrived || told.current.ready) return;
    const id = setTimeout(
      () => {
        told.current.ready = true;
        onReady();
      },
      reduced ? 0 : SHOW_MS,
    );
    return () => clearTimeout(id);
  }, [phase, arrived, reduced, onReady]);

  const done = () => {
    if (told.current.done) return;
    told.current.done = true;
    onDone();
  };
  // Without motion the hand-over is immediate.
  useEffect(() => {
    if (phase === "handoff" && reduced) done();
  }, [phase, reduced]);

  useLayoutEffect(() => {
    list.current
      ?.querySelectorAll<HTMLElement>(".routing-stage__stop")
      .forEach((el, i) => el.style.setProperty("--stop-index", String(i)));
  }, [trip.stops.length]);

  const subjectOf = (stop: StageStop): string | null => {
    const item = stop.itemId !== undefined ? items.find((i) => i.id === stop.itemId) : undefined;
    const areaId = item?.areaId ?? stop.areaId ?? null;
    return areaId !== null && areas.some((a) => a.id === areaId) ? areaId : null;
  };
  const ownerName = (areaId: string) => {
    const area = areas.find((a) => a.id === areaId);
    return people.find((p) => p.id === area?.ownerId)?.name ?? null;
  };

  return (
    <Dialog
      open
      onOpenChange={(open) => !open && onSkip()}
      title={copy.journey.stageTitle}
      description={phase === "preparing" ? copy.journey.stagePreparing : copy.journey.stageReady}
      size="lg"
      initialFocus={skip}
      className={phase === "handoff" && !reduced ? "routing-stage routing-stage--handoff" : "routing-stage"}
      footer={
        <Button ref={skip} variant="secondary" onClick={onSkip}>
          {copy.journey.stageSkip}
        </Button>
      }
    >
      <div className="routing-stage__content" data-phase={phase}>
        <p className="routing-stage__count">
          <Badge tone="accent">{copy.journey.stageTasks(trip.stops.length)}</Badge>
        </p>
        <ol ref={list} className="routing-stage__stops">
          {trip.stops.map((stop, i) => {
            const subject = subjectOf(stop);
            const owner = subject ? ownerName(subject) : null;
            return (
              <li key={`${stop.itemId ?? stop.areaId ?? "s"}-${i}`} className="routing-stage__stop">
                <span className="routing-stage__text">{stop.text}</span>
                <Icon name="arrowRight" size={14} />
                <span
                  className={subject ? "routing-stage__subject" : "routing-stage__subject routing-stage__subject--none"}
                >
                  {subject ? subjectPath(areas, subject) : copy.journey.noSubjectYet}
                  {owner ? <span className="ui-muted"> · {owner}</span> : null}
                  {stop.itemId === undefined && subject ? (
                    <span className="ui-muted"> · {copy.journey.tripAsk}</span>
                  ) : null}
                </span>
              </li>
            );
          })}
        </ol>
        {phase === "preparing" ? <ProgressLine label={copy.journey.stagePreparing} announce={false} /> : null}
        {phase === "handoff" && !reduced ? (
          <span className="routing-stage__handoff" aria-hidden="true" onAnimationEnd={done} />
        ) : null}
      </div>
    </Dialog>
  );
}
