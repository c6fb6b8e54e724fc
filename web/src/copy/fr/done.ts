import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Terminé.",
  sentBack: "Renvoyée sans responsable.",
  sentTo: (name) => `Envoyée à ${name}.`,
  woken: "De retour dans votre file.",
};
