import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agents",
  none: "Er werken nog geen agents voor dit bedrijf.",
  offline: "Agents verschijnen hier zolang Orvanet verbonden is."
};
