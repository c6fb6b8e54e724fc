// The meeting notes page. Recording needs a service this build does not reach, so the page offers nothing
// to start; it shows the recording state only.
import { useMeeting } from "../../core/state/meeting";

export interface NotetakerPageProps {
  token: string;
  /** Active members' `id` and `name`. */
  people: { id: string; name: string }[];
  onOpened: (wrapupId: string) => void;
}

export function NotetakerPage(_props: NotetakerPageProps) {
  const { phase } = useMeeting();
  return <section className="notetaker" data-phase={phase} />;
}
