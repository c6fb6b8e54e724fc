import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Klart.",
  sentBack: "Lämnat tillbaka utan ägare.",
  sentTo: (name) => `Skickat till ${name}.`,
  woken: "Tillbaka i din kö."
};
