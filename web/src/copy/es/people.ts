import type { CopyGroup } from "../en";

export const people: CopyGroup<"people"> = {
  tab: "Personas",
  activeNow: "Activo ahora",
  away: "Ausente",
};
