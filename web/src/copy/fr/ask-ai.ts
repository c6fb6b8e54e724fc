import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Retour à la revue",
  title: "Demander à l’IA",
  close: "Fermer",
  unavailable: "Demander à l’IA n’est pas encore disponible pour cette entreprise.",
  reviewPreparation: "Revoir la préparation"
};
