import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "din Slack-arbetsyta",
  loading: "Läser in förfrågan…",
  missing: "Den här förfrågan saknas eller är inte längre tillgänglig.",
  signInFirst: "Logga in i Orvanet för att svara på den här förfrågan.",
  signIn: "Logga in",
  asks: (app: string, company: string): string => `${app} ber om att få agera åt dig i ${company}.`,
  explain: "Appen kan läsa ditt arbete och skicka förfrågningar i ditt namn. Du kan koppla från den senare under Anslutningar.",
  allow: (app: string): string => `Tillåt ${app}`,
  deny: "Neka",
  allowed: (app: string): string => `${app} är ansluten. Du kan stänga den här sidan.`,
  denied: "Förfrågan avböjdes. Du kan stänga den här sidan."
};
