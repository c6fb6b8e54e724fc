import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "din Slack-arbetsyta",
  loading: "Läser in förfrågan…",
  missing: "Den här förfrågan saknas eller är inte längre tillgänglig.",
  signInFirst: "Logga in i Orvanet för att svara på den här förfrågan.",
  signIn: "Logga in",
  asks: (app: string, company: string): string => `${app} ber om att få agera åt dig i ${company}.`,
  explain:
    "Om du tillåter det kan appen läsa ditt arbete och skicka förfrågningar i ditt namn. Inget tillåts förrän du väljer det.",
  allow: (app: string): string => `Tillåt ${app}`,
  deny: "Neka",
  allowed: (app: string): string => `${app} är ansluten. Du kan stänga den här sidan.`,
  denied: "Förfrågan avböjdes. Du kan stänga den här sidan.",
  title: "Anslut en AI-app",
  loadFailed: "Förfrågan kunde inte läsas in. Kontrollera anslutningen och försök igen.",
  pageIntro: "Externa verktyg och AI-appar som arbetar med Orvanet åt dig och ditt företag.",
  aiAppsTitle: "AI-appar",
  aiAppsBody:
    "När en AI-app ber om att få agera åt dig öppnar Orvanet en sida som namnger appen. Inget tillåts förrän du tillåter det där.",
  sourcesTitle: "Slack, Microsoft 365 och Google Workspace",
  sourcesBody: "Den här versionen av Orvanet kan inte ansluta de här tjänsterna. Inget skickas till dem härifrån.",
  directoryTitle: "Företagskatalog",
  directoryBody:
    "Den här versionen av Orvanet kan inte ansluta en företagskatalog. Bjud in dina kollegor via e-post under Personer → Ställ in företaget.",
  slackWaiting: (team: string): string =>
    `”${team}” från Slack väntar på att anslutas. Den här versionen av Orvanet kan inte slutföra anslutningen; förfrågan går ut av sig själv.`,
  outlookTitle: "Daglig Outlook-kontroll",
  outlookBody: "Poster från Outlook väntar på din kontroll, men Orvanet kan inte nå Outlook härifrån för att visa dem.",
};
