import type { Copy } from "../en";

export const voice: Copy["voice"] = {
  notetakerSubtitle: "Nehmen Sie ein Meeting auf und erhalten Sie die Notizen als private Zusammenfassung.",
  notetakerUnavailable: "Meeting-Notizen sind in dieser Version nicht verfügbar",
  notetakerNoService: "Für die Aufnahme eines Meetings ist der Meeting-Dienst nötig, mit dem sich diese Version von Orvanet nicht verbindet. Es wird nichts aufgenommen.",
  startRecording: "Aufnahme starten",
  howTitle: "So funktionieren Meeting-Notizen",
  howStart: "Starten Sie die Aufnahme zu Beginn des Meetings; alle Teilnehmenden werden informiert.",
  howWrapup: "Am Ende kommen die Notizen als private Zusammenfassung, die nur Sie sehen.",
  howTasks: "Aufgaben in der Zusammenfassung werden zu Anfragen, die ihre Zuständigen finden.",
  members: (n) => (n === 1 ? "1 Mitglied kann teilnehmen." : `${n} Mitglieder können teilnehmen.`),
  phaseRecording: "Ein Meeting wird aufgenommen.",
  phaseFailed: "Die Aufnahme konnte nicht gesendet werden. Auf diesem Gerät ging nichts verloren.",
  wrapupTitle: "Zusammenfassung eines externen Gesprächs",
  wrapupNoService: "Diese Zusammenfassung kann hier nicht geladen werden: Externe Gespräche brauchen den Gesprächsdienst, mit dem sich diese Version von Orvanet nicht verbindet.",
  wrapupSubjectTitle: "Ein Thema für diese Arbeit hinzufügen",
  wrapupSubjectHint: "Braucht das Gespräch ein Thema, das Ihr Unternehmen noch nicht hat, fügen Sie es hier hinzu. Es gehört dann Ihnen.",
  subjectName: "Name des Themas",
  addSubject: "Thema hinzufügen",
  subjectNameMissing: "Geben Sie dem Thema einen Namen.",
  subjectAdded: (name) => `„${name}“ ist jetzt auf der Karte. Es gehört Ihnen.`,
  showOnMap: "Auf der Karte zeigen"
};
