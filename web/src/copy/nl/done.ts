import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Klaar.",
  sentBack: "Zonder eigenaar teruggegeven.",
  sentTo: (name) => `Naar ${name} gestuurd.`,
  woken: "Weer in je wachtrij.",
};
