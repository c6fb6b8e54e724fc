import type { CopyGroup } from "../en";

export const items: CopyGroup<"items"> = {
  askAi: "Retour à Demander à l’IA",
  pinNotSaved: "Cette modification n’est pas encore enregistrée. Réessayez d’enregistrer.",
  orderTooLong: "L’ordre manuel prend en charge jusqu’à 500 éléments enregistrés. Ce déplacement n’a pas été appliqué.",
  orderNotSaved: "Votre ordre n’est pas encore enregistré.",
  replyNotSent: "Cette réponse n’a pas pu être envoyée. Votre texte et vos fichiers sont toujours là.",
  editUnsentReply: "Modifier la réponse non envoyée",
};
