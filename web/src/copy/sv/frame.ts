import type { CopyGroup } from "../en";
export const frame: CopyGroup<"frame"> = {
  places: "Platser",
  queue: "Min kö",
  sent: "Skickat",
  talks: "Samtal",
  brainstorm: "Brainstorm",
  notetaker: "Anteckningar",
  subjects: "Ämnen",
  people: "Personer",
  archive: "Arkiv",
  connections: "Kopplingar",
  progress: "Framsteg",
  item: "Förfrågan",
  back: "Tillbaka",
  nothingHere: "Här väntar inget.",
  dismissNotice: "Stäng meddelandet",
};
