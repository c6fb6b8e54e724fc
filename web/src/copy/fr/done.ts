import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Terminé.",
  sentBack: "Renvoyé sans responsable.",
  sentTo: (name) => `Envoyé à ${name}.`,
  woken: "De retour dans votre file."
};
