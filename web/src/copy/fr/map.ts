import type { CopyGroup } from "../en";

const n_ = (n: number, one: string, many: string): string => `${n} ${n <= 1 ? one : many}`;

export const map: CopyGroup<"map"> = {
  mapTitle: "Sujets",
  mapIntro: "Où vont les demandes, et qui en est responsable.",
  filter: "Filtrer les sujets",
  addSubject: "Ajouter un sujet",
  editOwners: "Modifier les responsables",
  empty: "Aucun sujet pour l’instant",
  emptyBody: "Ajoutez le premier sujet pour que les demandes sachent où aller.",
  emptyMember: "Un administrateur met en place les sujets de cette entreprise.",
  noMatch: "Aucun sujet ne correspond à ce filtre.",
  tree: "Arborescence des sujets",
  owners: "Responsables",
  fallback: "Suppléant",
  noOwners: "Pas encore de responsable",
  noFallback: "Pas de suppléant",
  openCount: (n: number): string =>
    `${n} en cours`,
  openWork: "Demandes en cours",
  nothingOpen: "Rien en cours ici.",
  catchAll: "Sujet fourre-tout",
  catchAllHint: "Les demandes qui ne correspondent à aucun sujet arrivent ici.",
  pickSubject: "Choisissez un sujet à gauche pour voir ses responsables et ses demandes.",
  rename: "Renommer",
  move: "Déplacer",
  moveInto: "Déplacer dans",
  topLevel: "Niveau supérieur",
  archive: "Archiver",
  archiveTitle: (name: string): string =>
    `Archiver « ${name} » ?`,
  checking: "Vérification de ce que l’archivage touche…",
  archiveCounts: (open: number, done: number): string =>
    `${n_(open, "demande en cours", "demandes en cours")} et ${n_(done, "demande terminée", "demandes terminées")}.`,
  archiveInside: (n: number): string =>
    `${n === 1 ? "Un sujet se trouve" : `${n} sujets se trouvent`} à l’intérieur. Déplacez-${n === 1 ? "le" : "les"} ou archivez-${n === 1 ? "le" : "les"} d’abord.`,
  archivePrivate: (n: number): string =>
    `${n === 1 ? "Une demande privée est" : `${n} demandes privées sont`} encore en cours ici et doivent d’abord être terminées.`,
  moveOpenTo: "Déplacer les demandes en cours vers",
  keepOpenHere: "Les laisser ici (lisibles sous Archivés)",
  confirmArchive: "Archiver le sujet",
  restore: "Restaurer",
  archived: "Archivés",
  inviteOwner: "Inviter un responsable",
  email: "Adresse e-mail",
  sendInvite: "Envoyer l’invitation",
  invited: (email: string): string =>
    `Invitation envoyée à ${email}.`,
  moveUp: (name: string): string =>
    `Monter ${name}`,
  moveDown: (name: string): string =>
    `Descendre ${name}`,
  decisionsTitle: "En attente de votre décision",
  placementWants: (person: string, subject: string): string =>
    `${person} aimerait être responsable de ${subject}`,
  placementNew: (person: string, subject: string): string =>
    `${person} propose un nouveau sujet : ${subject}`,
  accept: "Accepter",
  coOwn: "Co-responsable",
  decline: "Refuser",
  splitLead: (subject: string): string =>
    `${subject} regroupe des types de travail différents. Le diviser en :`,
  createAll: "Tout créer",
  createOne: (name: string): string =>
    `Créer ${name}`,
  dismiss: "Ignorer",
  offline: "Les modifications de la carte nécessitent une connexion.",
  subjectName: "Nom du sujet",
  owner: "Responsable",
  nobodyYet: "Personne pour l’instant",
  inside: "Dans",
  create: "Créer le sujet",
  save: "Enregistrer",
  cancel: "Annuler",
  close: "Fermer",
  chooseWhere: "Choisissez où va cette demande",
  searching: "Recherche du bon sujet…",
  chooseThis: (name: string): string =>
    `Envoyer à ${name}`,
  suggested: (name: string): string =>
    `Nouveau sujet proposé : ${name}`,
  createSuggested: "Le créer et y envoyer la demande",
  pickAnother: "En choisir un autre",
  editorTitle: "Responsables",
  editorIntro: "Choisissez qui est responsable de chaque sujet, qui le supplée et quand les nouvelles arrivent.",
  done: "Terminé",
  addOwner: "Ajouter un responsable",
  removeOwner: (name: string): string =>
    `Retirer ${name}`,
  primary: "Principal",
  saveOwners: "Enregistrer les responsables",
  ownersSaved: "Responsables enregistrés.",
  offer: (name: string): string =>
    `${name} termine souvent du travail ici.`,
  makeOwner: (name: string): string =>
    `Rendre ${name} responsable`,
  cadence: "Distribution",
  cadenceCompany: "Aux horaires de l’entreprise",
  cadenceHourly: "Toutes les heures",
  cadenceDaily: "Une fois par jour",
  makeCatchAll: "Fourre-tout pour les demandes qui ne correspondent à rien",
  contextTitle: "En contexte",
  sentBy: (name: string): string =>
    `Envoyé par ${name}`,
  notRouted: "Pas encore dans un sujet",
  chooseSubject: "Choisir un sujet",
  siblings: "Sujets voisins",
  placementLine: (n: number): string =>
    n === 1 ? "Une nouvelle personne attend votre décision sur sa place." : `${n} nouvelles personnes attendent votre décision sur leur place.`,
  openMap: "Voir sur la carte",
  setupTitle: "Configurer l’entreprise",
  setupIntro: "Décrivez le travail de l’entreprise et Orvanet propose des sujets. Vous pourrez les modifier à tout moment sur la carte.",
  setupDescribe: "Sur quoi travaille l’entreprise ?",
  setupPlaceholder: "Ventes, service client, factures et recrutement",
  setupSuggest: "Proposer des sujets",
  setupSuggesting: "Proposition en cours…",
  setupSuggestions: "Sujets proposés",
  setupNone: "Aucun sujet n’a pu être lu. Essayez de les nommer, séparés par des virgules.",
  setupAdd: "Ajouter les sujets choisis",
  setupAdded: (n: number): string =>
    `${n_(n, "sujet ajouté", "sujets ajoutés")} à la carte.`,
  setupExists: "Déjà sur la carte",
  doneUnsaved: "Certaines modifications n’ont pas été enregistrées. Elles sont toujours là ; le problème est indiqué à côté de chacune."
};
