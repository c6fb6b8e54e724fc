// The card docked over the map while a wrap-up's tasks travel: every task with where it is going, how many
// have landed, and the way back to the talk, to the end, or out.
import { useEffect, useRef } from "react";
import { subjectPath, type Area, type Item, type Person } from "@orvanet/shared";
import { copy } from "../../copy";
import { Badge, Button, Icon, IconButton, ProgressLine, cx } from "../../ui";
import type { TalkTrip, TalkTripStop } from "./trip";
import "./talks.css";

export interface TalkTripCardProps {
  trip: TalkTrip;
  /** The stop on the map now. */
  index: number;
  /** How many stops have landed. */
  landed: number;
  items: readonly Item[];
  areas: readonly Area[];
  people: readonly Person[];
  /** Back to the talk (or the outside wrap-up's review). */
  onBack: () => void;
  onClose: () => void;
  /** To the end at once. */
  onSkip: () => void;
}

function subjectOf(stop: TalkTripStop, items: readonly Item[], areas: readonly Area[]): string | null {
  const item = stop.itemId !== undefined ? items.find((i) => i.id === stop.itemId) : undefined;
  const areaId = item?.areaId ?? stop.areaId ?? null;
  return areaId !== null && areas.some((a) => a.id === areaId) ? areaId : null;
}

export function TalkTripCard({
  trip,
  index,
  landed,
  items,
  areas,
  people,
  onBack,
  onClose,
  onSkip,
}: TalkTripCardProps) {
  const total = trip.stops.length;
  const done = landed >= total;
  // The card takes the focus when it appears: the talk page it came from is gone.
  const heading = useRef<HTMLHeadingElement>(null);
  useEffect(() => heading.current?.focus({ preventScroll: true }), []);
  // Escape jumps to the end while tasks still travel.
  useEffect(() => {
    if (done) return;
    const key = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      event.preventDefault();
      onSkip();
    };
    document.addEventListener("keydown", key);
    return () => document.removeEventListener("keydown", key);
  }, [done, onSkip]);

  const owner = (areaId: string) => {
    const area = areas.find((a) => a.id === areaId);
    return people.find((p) => p.id === area?.ownerId)?.name ?? null;
  };

  return (
    <section className="talk-trip" aria-label={copy.journey.tripTitle} data-landed={landed}>
      <header className="talk-trip__head">
        <h2 ref={heading} tabIndex={-1} className="talk-trip__title">
          {copy.journey.tripTitle}
        </h2>
        <IconButton
          label={copy.journey.tripClose}
          icon={<Icon name="close" />}
          size="sm"
          variant="ghost"
          onClick={onClose}
        />
      </header>
      <ProgressLine
        label={copy.journey.tripProgress(Math.min(landed, total), total)}
        value={Math.min(landed, total)}
        max={Math.max(total, 1)}
        showLabel
      />
      <ol className="talk-trip__stops">
        {trip.stops.map((stop, i) => {
          const subject = subjectOf(stop, items, areas);
          const state = i < landed ? "landed" : i === index ? "travelling" : "next";
          const name = subject ? owner(subject) : null;
          return (
            <li
              key={`${stop.itemId ?? stop.areaId ?? "stop"}-${i}`}
              className={cx("talk-trip__stop", `talk-trip__stop--${state}`)}
              aria-current={i === index && !done ? "step" : undefined}
            >
              <Badge tone={state === "landed" ? "success" : state === "travelling" ? "accent" : "neutral"}>
                {state === "landed"
                  ? copy.journey.tripLanded
                  : state === "travelling"
                    ? copy.journey.tripTravelling
                    : copy.journey.tripNext}
              </Badge>
              <span className="talk-trip__text">{stop.text}</span>
              <span className="talk-trip__subject">
                {subject ? subjectPath(areas, subject) : copy.journey.noSubjectYet}
                {name ? <span className="ui-muted"> · {name}</span> : null}
                {stop.itemId === undefined && subject ? (
                  <span className="ui-muted"> · {copy.journey.tripAsk}</span>
                ) : null}
              </span>
            </li>
          );
        })}
      </ol>
      <div className="talk-trip__actions">
        <Button size="sm" variant="ghost" icon={<Icon name="arrowLeft" />} onClick={onBack}>
          {trip.externalWrapupId ? copy.journey.tripBackWrapup : copy.journey.tripBack}
        </Button>
        <span className="ui-row">
          <Button size="sm" onClick={onSkip} disabled={done}>
            {copy.journey.tripSkip}
          </Button>
          <Button size="sm" variant="primary" onClick={onClose}>
            {copy.journey.tripClose}
          </Button>
        </span>
      </div>
    </section>
  );
}
