import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const core: CopyGroup<"core"> = {
  persistIncomplete: "Le travail enregistré n’est pas remplacé par des données incomplètes.",
  persistVersion:
    "Ce travail enregistré nécessite une autre version d’Orvanet. Il a été conservé ; utilisez la version correspondante de l’application ou contactez l’assistance.",
  persistMigrationUnverified: "La migration du compte enregistré n’a pas pu être vérifiée. Veuillez réessayer.",
  persistLegacyQuarantined:
    "Une ancienne sauvegarde de l’espace de travail a été conservée à part, car sa connexion à l’entreprise ne peut pas être vérifiée. Elle n’a pas été envoyée. Contactez l’assistance pour la récupérer.",
  secureUnreadable: "Les données enregistrées de façon sécurisée sont illisibles. Vos données ont été conservées.",
  secureVersion:
    "D’anciennes données enregistrées nécessitent une version compatible d’Orvanet. Vos données ont été conservées.",
  secureTwoCopies:
    "Deux copies enregistrées différentes ont été trouvées. Les deux ont été conservées ; contactez l’assistance avant de continuer.",
  secureUnconfirmed:
    "Le stockage sécurisé n’a pas pu confirmer la copie enregistrée. Vos données d’origine ont été conservées.",
  feedbackDismiss: "Fermer la confirmation",
  saving: "Enregistrement…",
  savedHere: "Enregistré sur cet appareil",
  draftWorkspaceClosed: "L’espace de brouillon a été fermé.",
  draftWorkspaceChanged: "L’espace de brouillon a changé.",
  bootSignInFailed: "La connexion n’a pas pu aboutir.",
  bootStorageFailed: "Le stockage sécurisé n’a pas pu être ouvert.",
  bootTryAgainHint: "Veuillez réessayer.",
  keyringUnlockToSignIn: "Déverrouillez votre trousseau (Secret Service) pour vous connecter.",
  keyringUnlockStore:
    "Déverrouillez votre trousseau (Secret Service) pour ouvrir Orvanet. Les fichiers existants ont été conservés.",
  keyringUnavailable: "Votre trousseau (Secret Service) n’est pas disponible.",
  keyringNoDefault:
    "Votre trousseau (Secret Service) n’a pas de collection par défaut pour garder la clé d’Orvanet. Créez-en une dans votre gestionnaire de trousseaux, par exemple « Mots de passe et clés », ou exposez une base de données dans les réglages Secret Service de KeePassXC, puis réessayez.",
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
  notifyTitleUrgent: "Orvanet · Urgent",
  notifyWaiting: (n) =>
    plural(n, {
      one: "# nouveauté vous attend. Ouvrez Orvanet pour la lire.",
      other: "# nouveautés vous attendent. Ouvrez Orvanet pour les lire.",
    }),
  notifyArrived: (n) => plural(n, { one: "# nouvel élément est arrivé", other: "# nouveaux éléments sont arrivés" }),
  notifyCompleted: (n) =>
    plural(n, {
      one: "# demande que vous avez envoyée a été terminée",
      other: "# demandes que vous avez envoyées ont été terminées",
    }),
  notifyReplies: (n) => plural(n, { one: "# nouvelle réponse", other: "# nouvelles réponses" }),
  notifyMentions: (n) => plural(n, { one: "# mention", other: "# mentions" }),
  notifyHanded: (n) =>
    plural(n, {
      one: "# demande que vous avez envoyée a changé de responsable",
      other: "# demandes que vous avez envoyées ont changé de responsable",
    }),
  attachmentTooLarge:
    "Ce fichier est trop volumineux pour être conservé sur cet appareil jusqu’à son envoi. Rien n’a été joint.",
  recordFull:
    "Votre travail enregistré a atteint la taille maximale de cet appareil : vos dernières modifications n’ont pas pu être enregistrées. Ce qui était enregistré reste inchangé ; gardez Orvanet ouvert et retirez les pièces jointes pas encore envoyées pour libérer de la place.",
  updateNotHandedOver:
    "La mise à jour n’a pas été installée. Réessayez ou mettez Orvanet à jour avec votre gestionnaire de paquets. Votre travail a été conservé.",
};
