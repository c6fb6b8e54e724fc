import type { CopyGroup } from "../en";

export const staff: CopyGroup<"staff"> = {
  title: "Console du personnel",
  signInFirst: "Connectez-vous avec votre compte du personnel pour ouvrir la console.",
  signIn: "Se connecter",
  unavailable: "La console du personnel n’est pas disponible dans cette version d’Orvanet.",
};
