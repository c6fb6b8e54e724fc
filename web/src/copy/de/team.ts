import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const team: CopyGroup<"team"> = {
  inviteCardBody: "Kolleginnen und Kollegen bekommen eine E-Mail mit einem Link zum Beitreten. Lege fest, was sie sehen und wofür sie zuständig sind.",
  peopleSearch: "Personen suchen",
  peopleCount: (n: number): string => plural(n, { one: "# Person", other: "# Personen" }),
  peopleEmpty: "Noch niemand hier",
  peopleEmptyBody: "Lade deine Kolleginnen und Kollegen ein, damit Anfragen sie erreichen.",
  peopleNoMatch: "Niemand passt zu dieser Suche.",
  inviteTitle: "Personen einladen",
  inviteEmails: "E-Mail-Adressen",
  inviteEmailsHint: "Eine pro Zeile oder durch Kommas getrennt.",
  accessKind: "Zugang",
  member: "Mitglied",
  memberHint: "Sieht die ganze Firma.",
  collaborator: "Gast",
  collaboratorHint: "Sieht nur die Themen, die du auswählst.",
  canSee: "Themen, die sie sehen",
  willOwn: "Themen, für die sie zuständig werden",
  sendInvites: "Einladungen senden",
  sending: "Wird gesendet…",
  invitedCount: (n: number): string =>
    n === 0 ? "Alle sind schon in der Firma." : plural(n, { one: "# Person eingeladen.", other: "# Personen eingeladen." }),
  adminBadge: "Admin",
  invitedBadge: "Eingeladen",
  removedBadge: "Entfernt",
  you: "du",
  personActions: (name: string): string =>
    `Aktionen für ${name}`,
  makeAdmin: "Zum Admin machen",
  unmakeAdmin: "Adminrechte entziehen",
  changeAccess: "Zugang ändern",
  removePerson: "Aus der Firma entfernen",
  removeTitle: (name: string): string =>
    `${name} aus der Firma entfernen?`,
  removeBody: "Die Anmeldungen enden sofort. Offene Anfragen gehen an die anderen Zuständigen ihrer Themen.",
  confirmRemove: "Entfernen",
  accessTitle: (name: string): string =>
    `Zugang für ${name}`,
  saveAccess: "Zugang speichern",
  chooseSubjects: "Wähle mindestens ein Thema.",
  joinTitle: "Beitrittslink",
  joinBody: (company: string): string =>
    `Wer diesen Link öffnet, kann den Beitritt zu ${company} anfragen.`,
  joinNone: "Es gibt noch keinen Beitrittslink.",
  joinCreate: "Beitrittslink erstellen",
  joinRenew: "Neuen Link erstellen",
  joinCopy: "Link kopieren",
  joinCopied: "Link kopiert.",
  joinFailed: "Der Beitrittslink konnte nicht geladen werden. Prüfe die Verbindung und versuche es erneut.",
  joinAskAdmin: "Bitte einen Admin, einen Beitrittslink zu erstellen."
};
