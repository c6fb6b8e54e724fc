import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "deinen Slack-Workspace",
  loading: "Die Anfrage wird geladen…",
  missing: "Diese Anfrage fehlt oder ist nicht mehr verfügbar.",
  signInFirst: "Melde dich bei Orvanet an, um diese Anfrage zu beantworten.",
  signIn: "Anmelden",
  asks: (app: string, company: string): string => `${app} möchte in ${company} für dich handeln.`,
  explain: "Die App kann deine Arbeit lesen und in deinem Namen Anfragen senden. Du kannst sie später unter Verbindungen trennen.",
  allow: (app: string): string => `${app} erlauben`,
  deny: "Ablehnen",
  allowed: (app: string): string => `${app} ist verbunden. Du kannst diese Seite schließen.`,
  denied: "Die Anfrage wurde abgelehnt. Du kannst diese Seite schließen."
};
