import type { CopyGroup } from "../en";
export const frame: CopyGroup<"frame"> = {
  places: "Espaces",
  queue: "Ma file",
  sent: "Envoyés",
  talks: "Discussions",
  brainstorm: "Brainstorming",
  notetaker: "Prise de notes",
  subjects: "Sujets",
  people: "Personnes",
  archive: "Archives",
  connections: "Connexions",
  progress: "Progression",
  item: "Demande",
  back: "Retour",
  nothingHere: "Rien n’attend ici.",
  dismissNotice: "Fermer l’avis",
};
