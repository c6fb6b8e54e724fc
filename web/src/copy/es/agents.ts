import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agentes",
  none: "Todavía no trabaja ningún agente para esta empresa.",
  offline: "Los agentes aparecen aquí mientras Orvanet está conectado."
};
