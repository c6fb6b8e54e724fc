import type { CopyGroup } from "../en";

export const ui: CopyGroup<"ui"> = {
  close: "Stäng",
  dismiss: "Stäng meddelandet",
  optional: "Valfritt",
  working: "Arbetar…",
  loading: "Läser in…",
  cancel: "Avbryt",
  failed: "Det gick inte. Försök igen.",
  clear: "Rensa",
  required: "Obligatoriskt",
};
