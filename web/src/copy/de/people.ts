import type { CopyGroup } from "../en";

export const people: CopyGroup<"people"> = {
  tab: "Personen",
  activeNow: "Jetzt aktiv",
  away: "Abwesend",
};
