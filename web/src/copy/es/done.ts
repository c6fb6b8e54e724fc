import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Hecho.",
  sentBack: "Devuelto sin responsable.",
  sentTo: (name) => `Enviado a ${name}.`,
  woken: "De vuelta en tu cola."
};
