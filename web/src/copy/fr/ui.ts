import type { CopyGroup } from "../en";

export const ui: CopyGroup<"ui"> = {
  close: "Fermer",
  dismiss: "Masquer",
  optional: "Facultatif",
  working: "Traitement en cours…",
  loading: "Chargement…",
  cancel: "Annuler",
  failed: "Cela n’a pas fonctionné. Veuillez réessayer.",
  clear: "Effacer",
  required: "Obligatoire",
};
