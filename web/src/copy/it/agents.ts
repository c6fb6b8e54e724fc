import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agenti",
  none: "Nessun agente lavora ancora per questa azienda.",
  offline: "Gli agenti compaiono qui finché Orvanet è connesso.",
  intro: "Cosa hanno fatto gli agenti sul lavoro che puoi vedere. I risultati sono mostrati come li hanno inviati.",
  listLabel: "Esecuzioni degli agenti",
  unnamed: "Un agente",
  request: "Richiesta",
  statusReview: "In attesa di revisione",
  statusRunning: "In corso",
  statusDone: "Completato",
  statusFailed: "Non completato",
  fromLastSync: "Mostrato dall’ultima volta in cui Orvanet era connesso.",
};
