import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Klart.",
  sentBack: "Lämnad tillbaka utan ansvarig.",
  sentTo: (name) => `Skickad till ${name}.`,
  woken: "Tillbaka i din kö.",
};
