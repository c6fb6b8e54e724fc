export const connect = {
  slackDefaultTeam: "your Slack workspace",
  title: "Connect an AI app",
  loading: "Loading the request…",
  missing: "This request is missing or no longer available.",
  loadFailed: "This request could not be loaded. Check your connection and try again.",
  signInFirst: "Sign in to Orvanet to answer this request.",
  signIn: "Sign in",
  asks: (app: string, company: string): string => `${app} asks to act for you in ${company}.`,
  explain: "If you allow it, it can read your work and send requests as you. Nothing is allowed until you choose to.",
  allow: (app: string): string => `Allow ${app}`,
  deny: "Deny",
  allowed: (app: string): string => `${app} is connected. You can close this page.`,
  denied: "The request was declined. You can close this page.",
  // The Connections page
  pageIntro: "Outside tools and AI apps that work with Orvanet for you and your company.",
  aiAppsTitle: "AI apps",
  aiAppsBody:
    "When an AI app asks to act for you, Orvanet opens a page that names the app. Nothing is allowed until you choose to allow it there.",
  sourcesTitle: "Slack, Microsoft 365 and Google Workspace",
  sourcesBody: "This version of Orvanet cannot connect these services. Nothing is sent to them from here.",
  directoryTitle: "Company directory",
  directoryBody:
    "This version of Orvanet cannot connect a company directory. Invite your people by email under People → Set up company.",
  slackWaiting: (team: string): string =>
    `“${team}” from Slack is waiting to be connected. This version of Orvanet cannot finish that connection; the request expires on its own.`,
  outlookTitle: "Outlook daily check",
  outlookBody:
    "Items from Outlook are waiting for your check, but Orvanet cannot reach Outlook from here to show them.",
};
