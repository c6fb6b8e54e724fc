import type { CopyGroup } from "../en";

export const people: CopyGroup<"people"> = {
  tab: "Personnes",
  activeNow: "Actif maintenant",
  away: "Absent",
};
