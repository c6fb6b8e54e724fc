import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "je Slack-werkruimte",
  loading: "Het verzoek wordt geladen…",
  missing: "Dit verzoek bestaat niet of is niet meer beschikbaar.",
  signInFirst: "Log in bij Orvanet om dit verzoek te beantwoorden.",
  signIn: "Inloggen",
  asks: (app: string, company: string): string => `${app} vraagt om namens jou te handelen in ${company}.`,
  explain: "De app kan je werk lezen en namens jou verzoeken sturen. Je kunt de koppeling later verbreken bij Koppelingen.",
  allow: (app: string): string => `${app} toestaan`,
  deny: "Weigeren",
  allowed: (app: string): string => `${app} is gekoppeld. Je kunt deze pagina sluiten.`,
  denied: "Het verzoek is geweigerd. Je kunt deze pagina sluiten."
};
