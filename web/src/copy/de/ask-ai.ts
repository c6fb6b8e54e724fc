import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Zurück zur Prüfung",
  title: "KI fragen",
  close: "Schließen",
  unavailable: "„KI fragen“ ist für diese Firma noch nicht verfügbar.",
  reviewPreparation: "Vorbereitung prüfen",
  promptLabel: "Was brauchst du?",
  promptPlaceholder: "Beschreibe in wenigen Worten, was du brauchst",
  instead: "Du kannst deinen Text trotzdem als Anfrage senden: Orvanet schickt sie an die richtige Person.",
  aboutSubject: (name: string): string => `Zu ${name}`,
  aboutItem: (title: string): string => `Zu „${title}“`,
  startRequest: "Anfrage starten",
  startTalk: "Gespräch starten",
  readyTitle: "Bereit zur Prüfung",
  untitled: "Anfrage ohne Titel",
};
