import type { CopyGroup } from "../en";

export const ui: CopyGroup<"ui"> = {
  close: "Sluiten",
  dismiss: "Verbergen",
  optional: "Optioneel",
  working: "Bezig…",
  loading: "Laden…",
  cancel: "Annuleren",
  failed: "Dat is niet gelukt. Probeer het opnieuw.",
  clear: "Wissen",
  required: "Verplicht",
};
