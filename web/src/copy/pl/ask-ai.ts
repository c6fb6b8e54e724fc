import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Wróć do przeglądu",
  title: "Zapytaj AI",
  close: "Zamknij",
  unavailable: "Zapytaj AI nie jest jeszcze dostępne dla tej firmy.",
  reviewPreparation: "Przejrzyj przygotowanie",
  promptLabel: "Czego potrzebujesz?",
  promptPlaceholder: "Opisz w kilku słowach, czego potrzebujesz",
  instead: "Nadal możesz zamienić tekst w prośbę: Orvanet wyśle ją do właściwej osoby.",
  aboutSubject: (name: string): string => `Dotyczy: ${name}`,
  aboutItem: (title: string): string => `Dotyczy: „${title}”`,
  startRequest: "Utwórz prośbę",
  startTalk: "Rozpocznij rozmowę",
  readyTitle: "Gotowe do przeglądu",
  untitled: "Prośba bez tytułu",
};
