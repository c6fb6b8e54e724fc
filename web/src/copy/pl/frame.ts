import type { CopyGroup } from "../en";
export const frame: CopyGroup<"frame"> = {
  places: "Miejsca",
  queue: "Moja kolejka",
  sent: "Wysłane",
  talks: "Rozmowy",
  brainstorm: "Burza mózgów",
  notetaker: "Notatki",
  subjects: "Tematy",
  people: "Osoby",
  archive: "Archiwum",
  connections: "Połączenia",
  progress: "Postępy",
  item: "Prośba",
  back: "Wstecz",
  nothingHere: "Nic tu nie czeka.",
  dismissNotice: "Zamknij komunikat",
};
