import type { CopyGroup } from "../en";

export const people: CopyGroup<"people"> = {
  tab: "Mensen",
  activeNow: "Nu actief",
  away: "Afwezig",
};
