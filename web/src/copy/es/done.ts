import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Hecho.",
  sentBack: "Devuelta sin responsable.",
  sentTo: (name) => `Enviada a ${name}.`,
  woken: "De vuelta en tu cola.",
};
