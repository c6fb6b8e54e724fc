import type { CopyGroup } from "../en";

export const subjects: CopyGroup<"subjects"> = {
  whichSubject: "De quel sujet s’agit-il ?",
  moveFailed: "Le sujet n’a pas pu être déplacé. Réessayez.",
  restored: "Restauré. Il est de retour sur la carte.",
  changeNotSaved: "Cette modification n’a pas pu être enregistrée. Réessayez.",
  exportSaved: "Données enregistrées dans Téléchargements / Orvanet. Le contenu des pièces jointes n’est pas inclus.",
};
