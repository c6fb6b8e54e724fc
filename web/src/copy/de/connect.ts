import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "deinen Slack-Workspace",
  loading: "Die Anfrage wird geladen…",
  missing: "Diese Anfrage fehlt oder ist nicht mehr verfügbar.",
  signInFirst: "Melde dich bei Orvanet an, um diese Anfrage zu beantworten.",
  signIn: "Anmelden",
  asks: (app: string, company: string): string => `${app} möchte in ${company} für dich handeln.`,
  explain:
    "Wenn du es erlaubst, kann die App deine Arbeit lesen und in deinem Namen Anfragen senden. Ohne deine Zustimmung wird nichts erlaubt.",
  allow: (app: string): string => `${app} erlauben`,
  deny: "Ablehnen",
  allowed: (app: string): string => `${app} ist verbunden. Du kannst diese Seite schließen.`,
  denied: "Die Anfrage wurde abgelehnt. Du kannst diese Seite schließen.",
  title: "KI-App verbinden",
  loadFailed: "Diese Anfrage konnte nicht geladen werden. Prüfe die Verbindung und versuche es erneut.",
  pageIntro: "Externe Werkzeuge und KI-Apps, die für dich und deine Firma mit Orvanet arbeiten.",
  aiAppsTitle: "KI-Apps",
  aiAppsBody:
    "Wenn eine KI-App für dich handeln möchte, öffnet Orvanet eine Seite, die die App nennt. Erlaubt wird erst etwas, wenn du dort zustimmst.",
  sourcesTitle: "Slack, Microsoft 365 und Google Workspace",
  sourcesBody: "Diese Version von Orvanet kann diese Dienste nicht verbinden. Von hier wird nichts an sie gesendet.",
  directoryTitle: "Firmenverzeichnis",
  directoryBody:
    "Diese Version von Orvanet kann kein Firmenverzeichnis verbinden. Lade deine Leute per E-Mail unter Personen → Firma einrichten ein.",
  slackWaiting: (team: string): string =>
    `„${team}“ aus Slack wartet auf die Verbindung. Diese Version von Orvanet kann die Verbindung nicht abschließen; die Anfrage läuft von selbst ab.`,
  outlookTitle: "Tägliche Outlook-Prüfung",
  outlookBody:
    "Einträge aus Outlook warten auf deine Prüfung, aber Orvanet kann Outlook von hier nicht erreichen, um sie zu zeigen.",
};
