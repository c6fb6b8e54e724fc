import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "votre espace de travail Slack",
  loading: "Chargement de la demande…",
  missing: "Cette demande est introuvable ou n’est plus disponible.",
  signInFirst: "Connectez-vous à Orvanet pour répondre à cette demande.",
  signIn: "Se connecter",
  asks: (app: string, company: string): string => `${app} demande à agir en votre nom dans ${company}.`,
  explain: "L’application pourra lire votre travail et envoyer des demandes en votre nom. Vous pourrez la déconnecter plus tard dans Connexions.",
  allow: (app: string): string => `Autoriser ${app}`,
  deny: "Refuser",
  allowed: (app: string): string => `${app} est connecté. Vous pouvez fermer cette page.`,
  denied: "La demande a été refusée. Vous pouvez fermer cette page."
};
