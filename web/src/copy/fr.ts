import type { CopyTable } from "./en";

// French uses the singular for 0 and 1.
const plural = (n: number, one: string, many: string): string => `${n} ${n <= 1 ? one : many}`;

const fr: CopyTable = {
  core: {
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
      plural(n, "élément que vous avez envoyé a changé de mains", "éléments que vous avez envoyés ont changé de mains")
  },
  shell: {
    savedUnreadable: "Le travail enregistré n’a pas pu être lu. Il a été conservé.",
    recovered:
      "Le travail enregistré a été récupéré depuis la sauvegarde chiffrée. Vérifiez vos modifications les plus récentes.",
    saveFailed:
      "Cet appareil n’a pas pu enregistrer vos modifications. Gardez Orvanet ouvert pendant qu’il réessaie.",
    updateReady: "Une mise à jour est prête. L’installation peut fermer Orvanet. ",
    installUpdate: "Installer la mise à jour",
    preparingUpdate: "Préparation de la mise à jour…",
    installingUpdate: "Installation de la mise à jour. Veuillez garder Orvanet ouvert.",
    updateInstalled: "Mise à jour installée. ",
    restartNow: "Redémarrer Orvanet maintenant",
    productName: "Orvanet",
    openingSavedWork: "Ouverture de votre travail enregistré…",
    openingStaffConsole: "Ouverture de la console du personnel…",
    tryAgain: "Réessayer",
    backToSignIn: "Retour à la connexion",
    dismiss: "Fermer",
    companyNotOpened: "Cette entreprise n’a pas pu être ouverte.",
    settingsNotRefreshed:
      "Les paramètres de l’entreprise n’ont pas pu être actualisés. Les modifications nécessitent une connexion.",
    emailLinksUnavailable:
      "L’ouverture des liens reçus par e-mail n’est pas disponible. Saisissez plutôt le code à six chiffres.",
    expiredSignInStuck:
      "Votre connexion expirée n’a pas pu être supprimée du stockage sécurisé. Déverrouillez le trousseau de votre système et redémarrez Orvanet pour réessayer. Votre travail est conservé.",
    linkChecking: "Connexion pour vérifier l’accès à la publication liée…",
    linkUnavailable:
      "Cette publication n’est pas disponible pour ce compte. Elle a peut-être été supprimée, ou votre accès a changé.",
    reviewLinkUnavailable:
      "Ce lien de revue n’est pas disponible pour ce compte. Connectez-vous à son entreprise pour l’ouvrir.",
    subjectsMembersOnly: "Les sujets sont gérés par les membres de l’entreprise.",
    subjectGoneChoose: "Ce sujet n’est plus disponible. Choisissez un autre sujet.",
    owns: (owner, subject) => `${owner} est responsable de ${subject}.`,
    someone: "quelqu’un",
    draftGone:
      "Ce brouillon n’est plus disponible. Fermez cette fenêtre et consultez « En attente » avant de réessayer.",
    trySavingAgain: "Réessayer d’enregistrer",
    notMine: "Pas pour moi",
    senderOnlyChoose: "Seul l’expéditeur peut choisir un sujet pour cet élément non attribué.",
    subjectGone: "Ce sujet n’est plus disponible.",
    moveRequested: (subject) => `Déplacement vers ${subject} demandé. En attente de confirmation.`,
    hiddenOnDevice: "Masqué sur cet appareil. Restaurez-le depuis Archives → Masqués.",
    conversationRestored: "Conversation restaurée.",
    hidePrefFailed: "Cette préférence de visibilité n’a pas pu être enregistrée. Réessayez.",
    attentionLabel: "Actions à traiter",
    attentionFile: "Fichier",
    reviewItem: "Voir l’élément",
    showIntroAgain: "Revoir l’introduction",
    requestNewSignIn: "Demandez un nouvel e-mail de connexion dans cette application.",
    openingCompany: "Ouverture de votre entreprise",
    connectToOpen:
      "Connectez-vous pour ouvrir cette entreprise pour la première fois. Votre travail enregistré reste sur cet appareil.",
    loadingCompany: "Chargement de votre entreprise et de ses sujets…",
    tryConnectionAgain: "Réessayer la connexion",
    signOutDevice: "Se déconnecter sur cet appareil",
    signOutFailed: "La déconnexion n’a pas pu être enregistrée. Réessayez.",
    accountChanged: "Le compte a changé",
    privacyCleanup:
      "Le nettoyage de confidentialité doit se terminer avant de changer d’espace de travail. Veuillez réessayer dans un instant.",
    companySignedOut: "Cette entreprise n’est plus connectée sur cet appareil.",
    slackClaimStart: "Terminez la connexion de ",
    slackClaimEnd: " depuis Slack — en un clic.",
    openConnections: "Ouvrir les connexions",
    peopleIntro: "Gérez les personnes, les agents et leurs accès.",
    setUpCompany: "Configurer l’entreprise",
    addPeople: "Ajouter des personnes",
    backTo: (place) => `Retour à ${place}`,
    backToSearch: "Retour à la recherche",
    yourCompany: "Votre entreprise",
    thisCompany: "Cette entreprise",
    anotherCompany: "Une autre entreprise",
    requestGone: "Cette demande n’est plus disponible.",
    notificationFailed: "Une notification n’a pas pu être affichée. Votre travail est toujours dans Orvanet.",
    membersOnly: "Seuls les membres de l’entreprise peuvent gérer l’entreprise.",
    subjectDraftInvalid: "Utilisez un nom de sujet de 60 caractères au plus, avec entre 1 et 100 responsables.",
    chooseActiveOwners: "Choisissez des responsables actifs de cette entreprise.",
    subjectExists: "Un sujet portant ce nom existe déjà dans ce groupe.",
    subjectNameTooLong: "Utilisez un nom de sujet de 60 caractères au plus.",
    subjectNameUsed: "Ce nom de sujet est déjà utilisé dans ce groupe.",
    subjectArchived: "Sujet archivé. Ses conversations restent lisibles dans Archivés.",
    grantAccessFirst: "Donnez aux collaborateurs l’accès à ce sujet avant de leur en confier la responsabilité.",
    grantAccessFallback: "Donnez à ce collaborateur l’accès au sujet avant de le désigner comme remplaçant.",
    authorOnlyCreate: "Seul l’auteur peut créer un sujet pour cet élément non attribué.",
    subjectChanged:
      "Les détails de ce sujet ont changé. Choisissez-le dans la liste des sujets pour vérifier les responsables actuels.",
    adminsOnlyAccess: "Seuls les administrateurs de l’entreprise peuvent modifier les accès.",
    adminsOnlyAdmin: "Seuls les administrateurs de l’entreprise peuvent changer qui est administrateur.",
    frameSignedIn: "Votre espace de travail est ouvert.",
    frameSignedOut: "Vous n’êtes pas connecté."
  },
  companies: {
    full: (limit) => `Cet appareil contient déjà ${limit} entreprises. Déconnectez-vous d’abord de l’une d’elles.`,
    vaultFull: "Le stockage sécurisé de cet appareil ne peut pas accueillir une autre entreprise. Déconnectez-vous d’abord de l’une d’elles.",
    backTo: (name) => (name ? `Retour à ${name}` : "Retour à votre entreprise"),
    needsYou: (name) => `On a besoin de vous dans ${name}.`,
    notify: (company, title) => `${company} : ${title}`
  },
  err: {
    generic: "Cela n’a pas fonctionné. Rien n’a été perdu. Réessayez."
  },
  talks: {
    back: "Retour",
    skip: "Passer",
    close: "Fermer"
  },
  done: {
    undo: "Terminé."
  },
  askAi: {
    review: "Retour à la revue",
    title: "Demander à l’IA",
    close: "Fermer",
    unavailable: "Demander à l’IA n’est pas encore disponible pour cette entreprise.",
    reviewPreparation: "Revoir la préparation"
  },
  agents: {
    title: "Agents",
    none: "Aucun agent ne travaille encore pour cette entreprise.",
    offline: "Les agents s’affichent ici tant qu’Orvanet est connecté."
  },
  items: {
    askAi: "Retour à Demander à l’IA",
    pinNotSaved: "Cette modification n’est pas encore enregistrée. Réessayez d’enregistrer.",
    orderTooLong: "L’ordre manuel prend en charge jusqu’à 500 éléments enregistrés. Ce déplacement n’a pas été appliqué.",
    orderNotSaved: "Votre ordre n’est pas encore enregistré.",
    replyNotSent: "Cette réponse n’a pas pu être envoyée. Votre texte et vos fichiers sont toujours là.",
    editUnsentReply: "Modifier la réponse non envoyée"
  },
  people: {
    tab: "Personnes",
    activeNow: "Actif maintenant",
    away: "Absent"
  },
  accounts: {
    signInCanceledCode: "La connexion a été annulée. Demandez un nouveau code pour réessayer.",
    signInCanceled: "La connexion a été annulée.",
    signInLinkInvalid: "Ce lien de connexion est incomplet ou endommagé. Demandez-en un nouveau.",
    signInOtherAccount: "Un autre compte est ouvert sur cet appareil. Déconnectez-vous d’abord de ce compte pour utiliser ce lien de connexion.",
    desktopLinkMismatch: "Ce lien de connexion appartient à une autre connexion. Utilisez le lien du dernier e-mail ou demandez-en un nouveau.",
    chooseCompany: "Quelle entreprise voulez-vous ouvrir ?",
    cancel: "Annuler",
    entryTitle: "Où voulez-vous aller ?",
    entryOpen: (name: string): string => `Ouvrir ${name}`,
    entryJoin: (name: string): string => `Rejoindre ${name}`,
    entryNone: "Aucune entreprise n’utilise encore cette adresse. Demandez à un collègue de vous inviter.",
    desktopHandoffTitle: "Continuer dans l’application Orvanet",
    desktopHandoffBody: "Votre connexion se termine dans l’application Orvanet sur cet ordinateur.",
    desktopHandoffOpen: "Ouvrir Orvanet",
    desktopHandoffInvalid: "Ce lien de connexion est incomplet. Demandez un nouvel e-mail de connexion dans l’application Orvanet."
  },
  placement: {
    failed: "Cela n’a pas abouti. Rien n’a changé. Réessayez."
  },
  set: {
    aiMatchingPaused:
      "L’attribution par IA a atteint la limite de ce mois. Les demandes sont attribuées de façon simple jusqu’au mois prochain ; rien n’est perdu.",
    aiMatchingPausedToday:
      "L’attribution par IA est en pause jusqu’à demain : la limite du jour est atteinte. Les demandes sont attribuées de façon simple en attendant ; rien n’est perdu."
  },
  setup: {
    emailCardTitle: "Inviter par e-mail"
  },
  subjects: {
    whichSubject: "De quel sujet s’agit-il ?",
    moveFailed: "Le sujet n’a pas pu être déplacé. Réessayez.",
    restored: "Restauré. Il est de retour sur la carte.",
    changeNotSaved: "Cette modification n’a pas pu être enregistrée. Réessayez.",
    exportSaved:
      "Données enregistrées dans Téléchargements / Orvanet. Le contenu des pièces jointes n’est pas inclus."
  },
  suggestion: {
    failed: "Le sujet n’a pas été créé. Rien n’a été perdu. Réessayez."
  },
  connect: {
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
  },
  staff: {
    title: "Console du personnel",
    signInFirst: "Connectez-vous avec votre compte du personnel pour ouvrir la console.",
    signIn: "Se connecter",
    unavailable: "La console du personnel n’est pas disponible dans cette version d’Orvanet."
  }
};

export default fr;
