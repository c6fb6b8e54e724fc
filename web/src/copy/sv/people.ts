import type { CopyGroup } from "../en";

export const people: CopyGroup<"people"> = {
  tab: "Personer",
  activeNow: "Aktiv nu",
  away: "Borta",
};
