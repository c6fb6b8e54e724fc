import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const core: CopyGroup<"core"> = {
  persistIncomplete: "Refus d’écraser le travail enregistré avec des données incomplètes.",
  persistVersion:
    "Ce travail enregistré nécessite une autre version d’Orvanet. Il a été conservé ; utilisez la version correspondante de l’application ou contactez l’assistance.",
  persistMigrationUnverified: "La migration du compte enregistré n’a pas pu être vérifiée. Veuillez réessayer.",
  persistLegacyQuarantined:
    "Une ancienne sauvegarde de l’espace de travail a été conservée à part, car sa connexion à l’entreprise ne peut pas être vérifiée. Elle n’a pas été envoyée. Contactez l’assistance pour la récupérer.",
  secureUnreadable: "Les données enregistrées de façon sécurisée sont illisibles. Vos données ont été conservées.",
  secureVersion: "D’anciennes données enregistrées nécessitent une version compatible d’Orvanet. Vos données ont été conservées.",
  secureTwoCopies:
    "Deux copies enregistrées différentes ont été trouvées. Les deux ont été conservées ; contactez l’assistance avant de continuer.",
  secureUnconfirmed:
    "Le stockage sécurisé n’a pas pu confirmer la copie enregistrée. Vos données d’origine ont été conservées.",
  feedbackDismiss: "Fermer la confirmation",
  draftWorkspaceClosed: "L’espace de brouillon a été fermé.",
  draftWorkspaceChanged: "L’espace de brouillon a changé.",
  bootSignInFailed: "La connexion n’a pas pu aboutir.",
  bootStorageFailed: "Le stockage sécurisé n’a pas pu être ouvert.",
  bootTryAgainHint: "Veuillez réessayer.",
  bootPreserved: "Votre travail enregistré a été conservé.",
  updateWorkChanged:
    "Votre travail a changé pendant la préparation de la mise à jour. Réessayez quand vous aurez fini de modifier.",
  updateInstallFailed: "La mise à jour n’a pas pu être installée. Votre travail a été conservé.",
  draftOtherAccount: "Ce brouillon appartient à un autre compte.",
  noAccess: "Vous n’avez plus accès à cet élément.",
  replyNotSaved: "Cette réponse n’est pas enregistrée sur cet appareil. Gardez Orvanet ouvert et réessayez.",
  secureStorageFailed: "Le stockage sécurisé des connexions n’a pas pu confirmer cette modification. Réessayez.",
  secureSessionUnavailable: "Le stockage sécurisé des connexions n’est disponible que dans l’application Orvanet.",
  signInExpiredCode: "Cette connexion a expiré. Demandez un nouveau code.",
  uploadFailedShort: "Ce fichier n’a pas été envoyé.",
  photoSaveFailed: "Votre photo n’a pas pu être enregistrée. Réessayez.",
  logoSaveFailed: "Le logo de l’entreprise n’a pas pu être enregistré. Réessayez.",
  actionNotSaved: "Cette action n’est pas enregistrée sur cet appareil. Gardez Orvanet ouvert et réessayez.",
  actionIncomplete: "Cette action enregistrée est incomplète. Vérifiez l’élément et réessayez.",
  itemChanged: "Cet élément a changé. Vérifiez-le avant de réessayer.",
  signInExpiredWork: "Votre connexion a expiré. Votre travail non envoyé est enregistré sur cet appareil.",
  notifyTitle: "Orvanet",
  notifyTitleUrgent: "Orvanet · Mise à jour urgente",
  notifyWaiting: (n) =>
    `${plural(n, "mise à jour vous attend", "mises à jour vous attendent")}. Ouvrez Orvanet pour lire.`,
  notifyArrived: (n) => plural(n, "élément est arrivé", "éléments sont arrivés"),
  notifyCompleted: (n) => plural(n, "élément que vous avez envoyé a été terminé", "éléments que vous avez envoyés ont été terminés"),
  notifyReplies: (n) => plural(n, "nouvelle réponse", "nouvelles réponses"),
  notifyMentions: (n) => plural(n, "mention", "mentions"),
  notifyHanded: (n) =>
    plural(n, "élément que vous avez envoyé a changé de mains", "éléments que vous avez envoyés ont changé de mains"),
  attachmentTooLarge: "Ce fichier est trop volumineux pour être conservé sur cet appareil jusqu’à son envoi. Rien n’a été joint.",
  updateNotHandedOver: "La mise à jour n’a pas été installée. Réessayez ou mettez Orvanet à jour avec votre gestionnaire de paquets. Votre travail a été conservé."
};
