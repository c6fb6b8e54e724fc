import type { CopyGroup } from "../en";
export const frame: CopyGroup<"frame"> = {
  places: "Sezioni",
  queue: "La mia coda",
  sent: "Inviati",
  talks: "Conversazioni",
  brainstorm: "Brainstorming",
  notetaker: "Note",
  subjects: "Argomenti",
  people: "Persone",
  archive: "Archivio",
  connections: "Connessioni",
  progress: "Avanzamento",
  item: "Richiesta",
  back: "Indietro",
  nothingHere: "Qui non c’è nulla in attesa.",
  dismissNotice: "Chiudi avviso",
};
