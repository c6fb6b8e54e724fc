import type { CopyGroup } from "../en";
export const frame: CopyGroup<"frame"> = {
  places: "Bereiche",
  queue: "Meine Aufgaben",
  sent: "Gesendet",
  talks: "Gespräche",
  brainstorm: "Brainstorming",
  notetaker: "Notizen",
  subjects: "Themen",
  people: "Personen",
  archive: "Archiv",
  connections: "Verbindungen",
  progress: "Fortschritt",
  item: "Anfrage",
  back: "Zurück",
  nothingHere: "Hier wartet nichts.",
  dismissNotice: "Hinweis schließen",
};
