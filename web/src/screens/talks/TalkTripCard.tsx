// The card listing a trip's tasks, with the current stop marked.
import type { Area, Item, Person } from "@orvanet/shared";
import { copy } from "../../copy";
import type { TalkTrip } from "./trip";

export interface TalkTripCardProps {
  trip: TalkTrip;
  index: number;
  landed: boolean;
  items: Item[];
  areas: Area[];
  people: Person[];
  onBack: () => void;
  onClose: () => void;
  onSkip: () => void;
}

export function TalkTripCard({ trip, index, landed, areas, onBack, onClose, onSkip }: TalkTripCardProps) {
  const areaName = (areaId: string) => areas.find((a) => a.id === areaId)?.name ?? "";
  return (
    <section className="talk-trip" data-landed={landed ? "true" : undefined}>
      <ol className="talk-trip__stops">
        {trip.stops.map((stop, i) => (
          <li key={stop.itemId} aria-current={i === index ? "step" : undefined}>
            <span className="talk-trip__text">{stop.text}</span>
            <span className="talk-trip__subject">{areaName(stop.areaId)}</span>
          </li>
        ))}
      </ol>
      <div className="talk-trip__actions">
        <button type="button" onClick={onBack} disabled={index <= 0}>
          {copy.talks.back}
        </button>
        <button type="button" onClick={onSkip} disabled={index >= trip.stops.length - 1}>
          {copy.talks.skip}
        </button>
        <button type="button" onClick={onClose}>
          {copy.talks.close}
        </button>
      </div>
    </section>
  );
}
