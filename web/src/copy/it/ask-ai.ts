import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Torna alla revisione",
  title: "Chiedi all’IA",
  close: "Chiudi",
  unavailable: "Chiedi all’IA non è ancora disponibile per questa azienda.",
  reviewPreparation: "Rivedi la preparazione"
};
