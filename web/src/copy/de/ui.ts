import type { CopyGroup } from "../en";

export const ui: CopyGroup<"ui"> = {
  close: "Schließen",
  dismiss: "Ausblenden",
  optional: "Optional",
  working: "Wird bearbeitet…",
  loading: "Wird geladen…",
  cancel: "Abbrechen",
  failed: "Das hat nicht geklappt. Bitte versuche es erneut.",
  clear: "Leeren",
  required: "Pflichtfeld",
};
