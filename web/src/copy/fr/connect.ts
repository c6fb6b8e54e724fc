import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "votre espace de travail Slack",
  loading: "Chargement de la demande…",
  missing: "Cette demande est introuvable ou n’est plus disponible.",
  signInFirst: "Connectez-vous à Orvanet pour répondre à cette demande.",
  signIn: "Se connecter",
  asks: (app: string, company: string): string => `${app} demande à agir en votre nom dans ${company}.`,
  explain:
    "Si vous l’autorisez, elle pourra lire votre travail et envoyer des demandes en votre nom. Rien n’est autorisé sans votre accord.",
  allow: (app: string): string => `Autoriser ${app}`,
  deny: "Refuser",
  allowed: (app: string): string => `${app} est connecté. Vous pouvez fermer cette page.`,
  denied: "La demande a été refusée. Vous pouvez fermer cette page.",
  title: "Connecter une application d’IA",
  loadFailed: "Cette demande n’a pas pu être chargée. Vérifiez votre connexion et réessayez.",
  pageIntro: "Les outils externes et les applications d’IA qui travaillent avec Orvanet pour vous et votre entreprise.",
  aiAppsTitle: "Applications d’IA",
  aiAppsBody:
    "Quand une application d’IA demande à agir en votre nom, Orvanet ouvre une page qui la nomme. Rien n’est autorisé tant que vous ne l’acceptez pas sur cette page.",
  sourcesTitle: "Slack, Microsoft 365 et Google Workspace",
  sourcesBody: "Cette version d’Orvanet ne peut pas connecter ces services. Rien ne leur est envoyé d’ici.",
  directoryTitle: "Annuaire de l’entreprise",
  directoryBody:
    "Cette version d’Orvanet ne peut pas connecter d’annuaire d’entreprise. Invitez vos collègues par e-mail dans Personnes → Configurer l’entreprise.",
  slackWaiting: (team: string): string =>
    `« ${team} » de Slack attend d’être connecté. Cette version d’Orvanet ne peut pas terminer cette connexion ; la demande expire d’elle-même.`,
  outlookTitle: "Vérification quotidienne Outlook",
  outlookBody:
    "Des éléments d’Outlook attendent votre vérification, mais Orvanet ne peut pas joindre Outlook d’ici pour les afficher.",
};
