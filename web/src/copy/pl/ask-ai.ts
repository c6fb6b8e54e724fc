import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Wróć do przeglądu",
  title: "Zapytaj AI",
  close: "Zamknij",
  unavailable: "Zapytaj AI nie jest jeszcze dostępne dla tej firmy.",
  reviewPreparation: "Przejrzyj przygotowanie"
};
