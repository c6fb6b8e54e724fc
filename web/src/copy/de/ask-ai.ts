import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Zurück zur Prüfung",
  title: "KI fragen",
  close: "Schließen",
  unavailable: "„KI fragen“ ist für diese Firma noch nicht verfügbar.",
  reviewPreparation: "Vorbereitung prüfen"
};
