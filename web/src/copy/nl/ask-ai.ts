import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Terug naar beoordelen",
  title: "AI vragen",
  close: "Sluiten",
  unavailable: "AI vragen is nog niet beschikbaar voor dit bedrijf.",
  reviewPreparation: "Voorbereiding bekijken",
  promptLabel: "Wat heb je nodig?",
  promptPlaceholder: "Beschrijf in een paar woorden wat je nodig hebt",
  instead: "Je kunt je tekst nog steeds omzetten in een verzoek: Orvanet stuurt het naar de juiste persoon.",
  aboutSubject: (name: string): string => `Over ${name}`,
  aboutItem: (title: string): string => `Over ‘${title}’`,
  startRequest: "Verzoek starten",
  startTalk: "Gesprek starten",
  readyTitle: "Klaar voor beoordeling",
  untitled: "Verzoek zonder titel",
};
