import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agenti",
  none: "Nessun agente lavora ancora per questa azienda.",
  offline: "Gli agenti compaiono qui finché Orvanet è connesso."
};
