import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Fatto.",
  sentBack: "Restituito senza responsabile.",
  sentTo: (name) => `Inviato a ${name}.`,
  woken: "Di nuovo nella tua coda."
};
