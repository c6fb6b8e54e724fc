import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agenter",
  none: "Inga agenter arbetar för det här företaget än.",
  offline: "Agenter visas här medan Orvanet är anslutet."
};
