import type { CopyGroup } from "../en";

export const people: CopyGroup<"people"> = {
  tab: "Osoby",
  activeNow: "Aktywny teraz",
  away: "Nieobecny",
};
