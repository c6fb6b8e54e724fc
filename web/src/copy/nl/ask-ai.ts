import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Terug naar beoordelen",
  title: "AI vragen",
  close: "Sluiten",
  unavailable: "AI vragen is nog niet beschikbaar voor dit bedrijf.",
  reviewPreparation: "Voorbereiding bekijken"
};
