import type { CopyGroup } from "../en";
export const frame: CopyGroup<"frame"> = {
  places: "Onderdelen",
  queue: "Mijn wachtrij",
  sent: "Verzonden",
  talks: "Gesprekken",
  brainstorm: "Brainstorm",
  notetaker: "Notities",
  subjects: "Onderwerpen",
  people: "Mensen",
  archive: "Archief",
  connections: "Koppelingen",
  progress: "Voortgang",
  item: "Verzoek",
  back: "Terug",
  nothingHere: "Hier wacht niets.",
  dismissNotice: "Melding sluiten",
};
