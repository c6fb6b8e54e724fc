import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agenter",
  none: "Inga agenter arbetar för det här företaget än.",
  offline: "Agenter visas här medan Orvanet är anslutet.",
  intro: "Vad agenter har gjort med arbete du kan se. Resultaten visas som de skickade dem.",
  listLabel: "Agentkörningar",
  unnamed: "En agent",
  request: "Förfrågan",
  statusReview: "Väntar på granskning",
  statusRunning: "Pågår",
  statusDone: "Klar",
  statusFailed: "Blev inte klar",
  fromLastSync: "Visas från senaste gången Orvanet var anslutet.",
};
