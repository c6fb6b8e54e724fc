export const connect = {
  slackDefaultTeam: "your Slack workspace",
  loading: "Loading the request…",
  missing: "This request is missing or no longer available.",
  signInFirst: "Sign in to Orvanet to answer this request.",
  signIn: "Sign in",
  asks: (app: string, company: string): string => `${app} asks to act for you in ${company}.`,
  explain: "It can read your work and send requests as you. You can disconnect it later in Connections.",
  allow: (app: string): string => `Allow ${app}`,
  deny: "Deny",
  allowed: (app: string): string => `${app} is connected. You can close this page.`,
  denied: "The request was declined. You can close this page."
};
