import type { Copy } from "../en";
import { plural } from "./plural";

export const voice: Copy["voice"] = {
  notetakerSubtitle: "Nimm ein Meeting auf und erhalte die Notizen als private Zusammenfassung.",
  notetakerUnavailable: "Meeting-Notizen sind in dieser Version nicht verfügbar",
  notetakerNoService:
    "Für die Aufnahme eines Meetings ist der Meeting-Dienst nötig, mit dem sich diese Version von Orvanet nicht verbindet. Es wird nichts aufgenommen.",
  startRecording: "Aufnahme starten",
  howTitle: "So funktionieren Meeting-Notizen",
  howStart: "Starte die Aufnahme, wenn das Meeting beginnt; alle Teilnehmenden werden informiert.",
  howWrapup: "Am Ende kommen die Notizen als private Zusammenfassung, die nur du siehst.",
  howTasks: "Aufgaben in der Zusammenfassung werden zu Anfragen, die ihre Zuständigen finden.",
  members: (n) => plural(n, { one: "# Mitglied kann teilnehmen.", other: "# Mitglieder können teilnehmen." }),
  phaseRecording: "Ein Meeting wird aufgenommen.",
  phaseFailed: "Die Aufnahme konnte nicht gesendet werden. Auf diesem Gerät ging nichts verloren.",
  wrapupTitle: "Zusammenfassung eines externen Gesprächs",
  wrapupNoService:
    "Diese Zusammenfassung kann hier nicht geladen werden: Externe Gespräche brauchen den Gesprächsdienst, mit dem sich diese Version von Orvanet nicht verbindet.",
  wrapupSubjectTitle: "Ein Thema für diese Arbeit hinzufügen",
  wrapupSubjectHint:
    "Braucht das Gespräch ein Thema, das deine Firma noch nicht hat, füge es hier hinzu. Du wirst dafür zuständig.",
  subjectName: "Name des Themas",
  addSubject: "Thema hinzufügen",
  subjectNameMissing: "Gib dem Thema einen Namen.",
  subjectAdded: (name) => `„${name}“ ist jetzt auf der Karte. Du bist dafür zuständig.`,
  showOnMap: "Auf der Karte zeigen",
};
