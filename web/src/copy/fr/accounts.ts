import type { CopyGroup } from "../en";

export const accounts: CopyGroup<"accounts"> = {
  signInCanceledCode: "La connexion a été annulée. Demandez un nouveau code pour réessayer.",
  signInCanceled: "La connexion a été annulée.",
  signInLinkInvalid: "Ce lien de connexion est incomplet ou endommagé. Demandez-en un nouveau.",
  signInOtherAccount:
    "Un autre compte est ouvert sur cet appareil. Déconnectez-vous d’abord de ce compte pour utiliser ce lien de connexion.",
  desktopLinkMismatch:
    "Ce lien de connexion appartient à une autre connexion. Utilisez le lien du dernier e-mail ou demandez-en un nouveau.",
  chooseCompany: "Quelle entreprise voulez-vous ouvrir ?",
  cancel: "Annuler",
  entryTitle: "Où voulez-vous aller ?",
  entryOpen: (name: string): string => `Ouvrir ${name}`,
  entryJoin: (name: string): string => `Rejoindre ${name}`,
  entryNone: "Aucune entreprise n’utilise encore cette adresse. Demandez à un collègue de vous inviter.",
  desktopHandoffTitle: "Continuer dans l’application Orvanet",
  desktopHandoffBody: "Votre connexion se termine dans l’application Orvanet sur cet ordinateur.",
  desktopHandoffOpen: "Ouvrir Orvanet",
  desktopHandoffInvalid:
    "Ce lien de connexion est incomplet. Demandez un nouvel e-mail de connexion dans l’application Orvanet.",
};
