// The private review of an outside conversation. Loading one needs a service this build does not reach,
// so the review offers only its way out.
import type { Area, Person } from "@orvanet/shared";
import { copy } from "../../copy";
import type { TalkTrip } from "./trip";

export interface ExternalWrapupProps {
  token: string;
  meId: string;
  companyName: string | null;
  createSubject?: (name: string) => Promise<string>;
  people: Person[];
  areas: Area[];
  wrapupId: string;
  onClose: () => void;
  onTasksTravel: (trip: TalkTrip) => void;
  onOpenItem: (itemId: string) => void;
}

export function ExternalWrapup({ wrapupId, onClose }: ExternalWrapupProps) {
  return (
    <section className="external-wrapup" data-wrapup={wrapupId}>
      <button type="button" onClick={onClose}>
        {copy.talks.close}
      </button>
    </section>
  );
}
