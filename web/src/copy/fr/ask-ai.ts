import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Retour à la revue",
  title: "Demander à l’IA",
  close: "Fermer",
  unavailable: "Demander à l’IA n’est pas encore disponible pour cette entreprise.",
  reviewPreparation: "Revoir la préparation",
  promptLabel: "De quoi avez-vous besoin ?",
  promptPlaceholder: "Décrivez votre besoin en quelques mots",
  instead: "Vous pouvez quand même transformer votre texte en demande : Orvanet l’envoie à la bonne personne.",
  aboutSubject: (name: string): string => `À propos de ${name}`,
  aboutItem: (title: string): string => `À propos de « ${title} »`,
  startRequest: "Créer une demande",
  startTalk: "Lancer une discussion",
  readyTitle: "Prêt pour la revue",
  untitled: "Demande sans titre",
};
