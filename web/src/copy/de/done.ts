import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Erledigt.",
  sentBack: "Ohne Zuständigen zurückgegeben.",
  sentTo: (name) => `An ${name} gesendet.`,
  woken: "Wieder in deiner Warteschlange.",
};
