import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Gotowe.",
  sentBack: "Oddano bez osoby odpowiedzialnej.",
  sentTo: (name) => `Wysłano do: ${name}.`,
  woken: "Z powrotem w twojej kolejce.",
};
