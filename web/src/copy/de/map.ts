import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const map: CopyGroup<"map"> = {
  mapTitle: "Themen",
  mapIntro: "Wohin Anfragen gehen und wer für sie zuständig ist.",
  filter: "Themen filtern",
  addSubject: "Thema hinzufügen",
  editOwners: "Zuständige bearbeiten",
  empty: "Noch keine Themen",
  emptyBody: "Lege das erste Thema an, damit Anfragen wissen, wohin sie gehen.",
  emptyMember: "Ein Admin richtet die Themen dieser Firma ein.",
  noMatch: "Kein Thema passt zu diesem Filter.",
  tree: "Themenbaum",
  owners: "Zuständige",
  fallback: "Vertretung",
  noOwners: "Noch niemand zuständig",
  noFallback: "Keine Vertretung",
  openCount: (n: number): string => plural(n, { one: "# offen", other: "# offen" }),
  openWork: "Offene Anfragen",
  nothingOpen: "Hier ist nichts offen.",
  catchAll: "Sammelthema",
  catchAllHint: "Anfragen, die zu keinem Thema passen, landen hier.",
  pickSubject: "Wähle links ein Thema, um seine Zuständigen und Anfragen zu sehen.",
  rename: "Umbenennen",
  move: "Verschieben",
  moveInto: "Verschieben nach",
  topLevel: "Oberste Ebene",
  archive: "Archivieren",
  archiveTitle: (name: string): string =>
    `„${name}“ archivieren?`,
  checking: "Es wird geprüft, was das Archivieren betrifft…",
  archiveCounts: (open: number, done: number): string =>
    `${plural(open, { one: "# offene Anfrage", other: "# offene Anfragen" })} und ${plural(done, { one: "# erledigte Anfrage", other: "# erledigte Anfragen" })}.`,
  archiveInside: (n: number): string =>
    plural(n, { one: "Darin liegt # Thema. Verschiebe oder archiviere es zuerst.", other: "Darin liegen # Themen. Verschiebe oder archiviere sie zuerst." }),
  archivePrivate: (n: number): string =>
    plural(n, { one: "Hier ist noch # private Anfrage offen; sie muss zuerst erledigt werden.", other: "Hier sind noch # private Anfragen offen; sie müssen zuerst erledigt werden." }),
  moveOpenTo: "Offene Anfragen verschieben nach",
  keepOpenHere: "Hier lassen (unter Archiviert lesbar)",
  confirmArchive: "Thema archivieren",
  restore: "Wiederherstellen",
  archived: "Archiviert",
  inviteOwner: "Zuständige Person einladen",
  email: "E-Mail-Adresse",
  sendInvite: "Einladung senden",
  invited: (email: string): string =>
    `Einladung an ${email} gesendet.`,
  moveUp: (name: string): string =>
    `${name} nach oben`,
  moveDown: (name: string): string =>
    `${name} nach unten`,
  decisionsTitle: "Wartet auf deine Entscheidung",
  placementWants: (person: string, subject: string): string =>
    `${person} möchte für ${subject} zuständig sein`,
  placementNew: (person: string, subject: string): string =>
    `${person} schlägt ein neues Thema vor: ${subject}`,
  accept: "Annehmen",
  coOwn: "Gemeinsam zuständig",
  decline: "Ablehnen",
  splitLead: (subject: string): string =>
    `${subject} sammelt verschiedene Arten von Arbeit. Aufteilen in:`,
  createAll: "Alle anlegen",
  createOne: (name: string): string =>
    `${name} anlegen`,
  dismiss: "Verwerfen",
  offline: "Änderungen an der Karte brauchen eine Verbindung.",
  subjectName: "Name des Themas",
  owner: "Zuständig",
  nobodyYet: "Noch niemand",
  inside: "In",
  create: "Thema anlegen",
  save: "Speichern",
  cancel: "Abbrechen",
  close: "Schließen",
  chooseWhere: "Wähle, wohin diese Anfrage geht",
  searching: "Das passende Thema wird gesucht…",
  chooseThis: (name: string): string =>
    `An ${name} senden`,
  suggested: (name: string): string =>
    `Vorgeschlagenes neues Thema: ${name}`,
  createSuggested: "Anlegen und die Anfrage dorthin senden",
  pickAnother: "Ein anderes wählen",
  editorTitle: "Zuständige",
  editorIntro: "Lege fest, wer für jedes Thema zuständig ist, wer vertritt und wann Neuigkeiten kommen.",
  done: "Fertig",
  addOwner: "Zuständige Person hinzufügen",
  removeOwner: (name: string): string =>
    `${name} entfernen`,
  primary: "Hauptzuständig",
  saveOwners: "Zuständige speichern",
  ownersSaved: "Zuständige gespeichert.",
  offer: (name: string): string =>
    `${name} erledigt hier immer wieder Arbeit.`,
  makeOwner: (name: string): string =>
    `${name} zuständig machen`,
  cadence: "Zustellung",
  cadenceCompany: "Zu den Zeiten der Firma",
  cadenceHourly: "Stündlich",
  cadenceDaily: "Einmal am Tag",
  makeCatchAll: "Sammelthema für Anfragen, die nirgends passen",
  contextTitle: "Im Zusammenhang",
  sentBy: (name: string): string =>
    `Gesendet von ${name}`,
  notRouted: "Noch in keinem Thema",
  chooseSubject: "Thema wählen",
  siblings: "Themen daneben",
  placementLine: (n: number): string =>
    plural(n, { one: "Eine neue Person wartet auf deine Entscheidung, wo sie hinpasst.", other: "# neue Personen warten auf deine Entscheidung, wo sie hinpassen." }),
  openMap: "Auf der Karte ansehen",
  setupTitle: "Firma einrichten",
  setupIntro: "Beschreibe, woran die Firma arbeitet, und Orvanet schlägt Themen vor. Du kannst sie jederzeit auf der Karte ändern.",
  setupDescribe: "Woran arbeitet die Firma?",
  setupPlaceholder: "Vertrieb, Kundenservice, Rechnungen und Recruiting",
  setupSuggest: "Themen vorschlagen",
  setupSuggesting: "Vorschläge werden erstellt…",
  setupSuggestions: "Vorgeschlagene Themen",
  setupNone: "Daraus ließen sich keine Themen lesen. Nenne sie, durch Kommas getrennt.",
  setupAdd: "Ausgewählte Themen hinzufügen",
  setupAdded: (n: number): string => plural(n, { one: "# Thema zur Karte hinzugefügt.", other: "# Themen zur Karte hinzugefügt." }),
  setupExists: "Schon auf der Karte",
  sentByYou: "Von dir gesendet"
};
