import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Fatto.",
  sentBack: "Restituita senza responsabile.",
  sentTo: (name) => `Inviata a ${name}.`,
  woken: "Di nuovo nella tua coda.",
};
