import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agentes",
  none: "Todavía no trabaja ningún agente para esta empresa.",
  offline: "Los agentes aparecen aquí mientras Orvanet está conectado.",
  intro: "Lo que hicieron los agentes en el trabajo que puedes ver. Sus resultados se muestran tal como los enviaron.",
  listLabel: "Ejecuciones de agentes",
  unnamed: "Un agente",
  request: "Solicitud",
  statusReview: "Pendiente de revisión",
  statusRunning: "En curso",
  statusDone: "Terminado",
  statusFailed: "No terminado",
  fromLastSync: "Mostrado desde la última vez que Orvanet estuvo conectado.",
};
