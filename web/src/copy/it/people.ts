import type { CopyGroup } from "../en";

export const people: CopyGroup<"people"> = {
  tab: "Persone",
  activeNow: "Attivo ora",
  away: "Assente",
};
