import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Tillbaka till granskningen",
  title: "Fråga AI",
  close: "Stäng",
  unavailable: "Fråga AI är inte tillgängligt för det här företaget än.",
  reviewPreparation: "Granska förberedelsen"
};
