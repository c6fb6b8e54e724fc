import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const core: CopyGroup<"core"> = {
  persistIncomplete: "Gespeicherte Arbeit wird nicht mit unvollständigen Daten überschrieben.",
  persistVersion:
    "Diese gespeicherte Arbeit braucht eine andere Version von Orvanet. Sie wurde aufbewahrt; verwende die passende App-Version oder wende dich an den Support.",
  persistMigrationUnverified:
    "Die Übernahme des gespeicherten Kontos konnte nicht bestätigt werden. Bitte versuche es erneut.",
  persistLegacyQuarantined:
    "Eine ältere Arbeitsbereich-Sicherung wurde getrennt aufbewahrt, weil ihre Firmenverbindung nicht bestätigt werden kann. Sie wurde nicht hochgeladen. Wende dich an den Support, um sie wiederherzustellen.",
  secureUnreadable: "Die sicher gespeicherten Daten sind nicht lesbar. Deine Daten wurden aufbewahrt.",
  secureVersion: "Ältere gespeicherte Daten brauchen eine passende Orvanet-Version. Deine Daten wurden aufbewahrt.",
  secureTwoCopies:
    "Es wurden zwei verschiedene gespeicherte Kopien gefunden. Beide wurden aufbewahrt; wende dich an den Support, bevor du weitermachst.",
  secureUnconfirmed:
    "Der sichere Speicher konnte die gespeicherte Kopie nicht bestätigen. Deine ursprünglichen Daten wurden aufbewahrt.",
  feedbackDismiss: "Bestätigung schließen",
  saving: "Wird gespeichert…",
  savedHere: "Auf diesem Gerät gespeichert",
  draftWorkspaceClosed: "Der Entwurfsbereich wurde geschlossen.",
  draftWorkspaceChanged: "Der Entwurfsbereich hat sich geändert.",
  bootSignInFailed: "Die Anmeldung konnte nicht abgeschlossen werden.",
  bootStorageFailed: "Der sichere Speicher konnte nicht geöffnet werden.",
  bootTryAgainHint: "Bitte versuche es erneut.",
  keyringUnlockToSignIn: "Entsperre deinen Schlüsselbund (Secret Service), um dich anzumelden.",
  keyringUnlockStore:
    "Entsperre deinen Schlüsselbund (Secret Service), um Orvanet zu öffnen. Vorhandene Dateien wurden aufbewahrt.",
  keyringUnavailable: "Dein Schlüsselbund (Secret Service) ist nicht verfügbar.",
  keyringNoDefault:
    "Dein Schlüsselbund (Secret Service) hat keine Standardsammlung für den Schlüssel von Orvanet. Lege in deiner Schlüsselverwaltung eine an, etwa in „Passwörter und Verschlüsselung“, oder gib in KeePassXC unter Secret Service eine Datenbank frei, und versuche es dann erneut.",
  bootPreserved: "Deine gespeicherte Arbeit wurde aufbewahrt.",
  updateWorkChanged:
    "Deine Arbeit hat sich geändert, während das Update vorbereitet wurde. Versuche es erneut, wenn du mit dem Bearbeiten fertig bist.",
  updateInstallFailed: "Das Update konnte nicht installiert werden. Deine Arbeit wurde behalten.",
  draftOtherAccount: "Dieser Entwurf gehört zu einem anderen Konto.",
  noAccess: "Du hast keinen Zugriff mehr auf diesen Eintrag.",
  replyNotSaved: "Diese Antwort ist auf diesem Gerät nicht gespeichert. Lass Orvanet geöffnet und versuche es erneut.",
  secureStorageFailed: "Der sichere Anmeldespeicher konnte diese Änderung nicht bestätigen. Versuche es erneut.",
  secureSessionUnavailable: "Der sichere Anmeldespeicher ist nur in der Orvanet-App verfügbar.",
  signInExpiredCode: "Diese Anmeldung ist abgelaufen. Fordere einen neuen Code an.",
  uploadFailedShort: "Diese Datei wurde nicht hochgeladen.",
  photoSaveFailed: "Dein Foto konnte nicht gespeichert werden. Versuche es erneut.",
  logoSaveFailed: "Das Firmenlogo konnte nicht gespeichert werden. Versuche es erneut.",
  actionNotSaved: "Diese Aktion ist auf diesem Gerät nicht gespeichert. Lass Orvanet geöffnet und versuche es erneut.",
  actionIncomplete: "Diese gespeicherte Aktion ist unvollständig. Bitte prüfe den Eintrag und versuche es erneut.",
  itemChanged: "Dieser Eintrag hat sich geändert. Bitte prüfe ihn, bevor du es erneut versuchst.",
  signInExpiredWork: "Deine Anmeldung ist abgelaufen. Deine nicht gesendete Arbeit ist auf diesem Gerät gespeichert.",
  notifyTitle: "Orvanet",
  notifyTitleUrgent: "Orvanet · Dringend",
  notifyWaiting: (n) =>
    plural(n, {
      one: "# Neuigkeit wartet. Öffne Orvanet, um sie zu lesen.",
      other: "# Neuigkeiten warten. Öffne Orvanet, um sie zu lesen.",
    }),
  notifyArrived: (n) => plural(n, { one: "# neuer Eintrag ist angekommen", other: "# neue Einträge sind angekommen" }),
  notifyCompleted: (n) =>
    plural(n, { one: "# Anfrage von dir wurde erledigt", other: "# Anfragen von dir wurden erledigt" }),
  notifyReplies: (n) => plural(n, { one: "# neue Antwort", other: "# neue Antworten" }),
  notifyMentions: (n) => plural(n, { one: "# Erwähnung", other: "# Erwähnungen" }),
  notifyHanded: (n) =>
    plural(n, { one: "# Anfrage von dir wurde weitergegeben", other: "# Anfragen von dir wurden weitergegeben" }),
  attachmentTooLarge:
    "Diese Datei ist zu groß, um sie bis zum Senden auf diesem Gerät zu behalten. Es wurde nichts angehängt.",
  recordFull:
    "Deine gespeicherte Arbeit hat die Größengrenze dieses Geräts erreicht, daher konnten deine letzten Änderungen nicht gespeichert werden. Das zuvor Gespeicherte bleibt unverändert; lass Orvanet geöffnet und entferne noch nicht gesendete Anhänge, um Platz zu schaffen.",
  updateNotHandedOver:
    "Das Update wurde nicht installiert. Versuche es noch einmal oder aktualisiere Orvanet mit deiner Paketverwaltung. Deine Arbeit wurde behalten.",
};
