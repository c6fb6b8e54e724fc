import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Torna alla revisione",
  title: "Chiedi all’IA",
  close: "Chiudi",
  unavailable: "Chiedi all’IA non è ancora disponibile per questa azienda.",
  reviewPreparation: "Rivedi la preparazione",
  promptLabel: "Di cosa hai bisogno?",
  promptPlaceholder: "Descrivi in poche parole di cosa hai bisogno",
  instead: "Puoi comunque trasformare il testo in una richiesta: Orvanet la invia alla persona giusta.",
  aboutSubject: (name: string): string => `Su ${name}`,
  aboutItem: (title: string): string => `Su «${title}»`,
  startRequest: "Avvia una richiesta",
  startTalk: "Avvia una conversazione",
  readyTitle: "Pronto per la revisione",
  untitled: "Richiesta senza titolo",
};
