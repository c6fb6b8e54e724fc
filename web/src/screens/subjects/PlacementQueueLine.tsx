// The line above My queue that says placements wait for this person's decision.
import type { Person } from "@orvanet/shared";
import { copy } from "../../copy";
import type { Placement } from "../../core/api";
import { readPlacement } from "../../core/records/placements";
import { Button, Icon } from "../../ui";
import "./subjects.css";

export interface PlacementQueueLineProps {
  /** The placements this person may decide. */
  placements: readonly Placement[];
  people: readonly Person[];
  onOpenMap: () => void;
}

export function PlacementQueueLine({ placements, onOpenMap }: PlacementQueueLineProps) {
  const pending = placements.map(readPlacement).filter((p) => p !== null && p.status === "pending");
  if (pending.length === 0) return null;
  return (
    <div className="subjects-line" role="status">
      <Icon name="person" />
      <span className="subjects-line__text">{copy.map.placementLine(pending.length)}</span>
      <Button size="sm" onClick={onOpenMap}>
        {copy.map.openMap}
      </Button>
    </div>
  );
}
