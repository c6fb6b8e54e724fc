import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "je Slack-werkruimte",
  loading: "Het verzoek wordt geladen…",
  missing: "Dit verzoek bestaat niet of is niet meer beschikbaar.",
  signInFirst: "Log in bij Orvanet om dit verzoek te beantwoorden.",
  signIn: "Inloggen",
  asks: (app: string, company: string): string => `${app} vraagt om namens jou te handelen in ${company}.`,
  explain:
    "Als je het toestaat, kan de app je werk lezen en namens jou verzoeken sturen. Niets wordt toegestaan totdat jij daarvoor kiest.",
  allow: (app: string): string => `${app} toestaan`,
  deny: "Weigeren",
  allowed: (app: string): string => `${app} is gekoppeld. Je kunt deze pagina sluiten.`,
  denied: "Het verzoek is geweigerd. Je kunt deze pagina sluiten.",
  title: "Een AI-app koppelen",
  loadFailed: "Dit verzoek kon niet worden geladen. Controleer je verbinding en probeer het opnieuw.",
  pageIntro: "Externe tools en AI-apps die met Orvanet werken voor jou en je bedrijf.",
  aiAppsTitle: "AI-apps",
  aiAppsBody:
    "Als een AI-app vraagt om namens jou te handelen, opent Orvanet een pagina met de naam van de app. Niets wordt toegestaan totdat je het daar toestaat.",
  sourcesTitle: "Slack, Microsoft 365 en Google Workspace",
  sourcesBody: "Deze versie van Orvanet kan deze diensten niet koppelen. Vanaf hier wordt er niets naar verzonden.",
  directoryTitle: "Bedrijfsadresboek",
  directoryBody:
    "Deze versie van Orvanet kan geen bedrijfsadresboek koppelen. Nodig je mensen per e-mail uit via Mensen → Bedrijf inrichten.",
  slackWaiting: (team: string): string =>
    `‘${team}’ uit Slack wacht op koppeling. Deze versie van Orvanet kan die koppeling niet afronden; het verzoek verloopt vanzelf.`,
  outlookTitle: "Dagelijkse Outlook-controle",
  outlookBody:
    "Er wachten items uit Outlook op je controle, maar Orvanet kan Outlook vanaf hier niet bereiken om ze te tonen.",
};
