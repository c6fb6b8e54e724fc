import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agents",
  none: "Aucun agent ne travaille encore pour cette entreprise.",
  offline: "Les agents s’affichent ici tant qu’Orvanet est connecté."
};
