import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const team: CopyGroup<"team"> = {
  inviteCardBody:
    "Vos collègues reçoivent un e-mail avec un lien pour rejoindre l’entreprise. Choisissez ce qu’ils voient et de quels sujets ils sont responsables.",
  peopleSearch: "Rechercher des personnes",
  peopleCount: (n: number): string => plural(n, { one: "# personne", other: "# personnes" }),
  peopleEmpty: "Personne pour l’instant",
  peopleEmptyBody: "Invitez vos collègues pour que les demandes leur parviennent.",
  peopleNoMatch: "Personne ne correspond à cette recherche.",
  inviteTitle: "Inviter des personnes",
  inviteEmails: "Adresses e-mail",
  inviteEmailsHint: "Une par ligne, ou séparées par des virgules.",
  accessKind: "Accès",
  member: "Membre",
  memberHint: "Voit toute l’entreprise.",
  collaborator: "Collaborateur externe",
  collaboratorHint: "Ne voit que les sujets que vous choisissez.",
  canSee: "Sujets visibles",
  willOwn: "Sujets dont la personne sera responsable",
  sendInvites: "Envoyer les invitations",
  sending: "Envoi…",
  invitedCount: (n: number): string =>
    n === 0
      ? "Tout le monde fait déjà partie de l’entreprise."
      : plural(n, { one: "# personne invitée.", other: "# personnes invitées." }),
  adminBadge: "Admin",
  invitedBadge: "Invité",
  removedBadge: "Retiré",
  you: "vous",
  personActions: (name: string): string => `Actions pour ${name}`,
  makeAdmin: "Nommer administrateur",
  unmakeAdmin: "Retirer les droits d’administrateur",
  changeAccess: "Modifier l’accès",
  removePerson: "Retirer de l’entreprise",
  removeTitle: (name: string): string => `Retirer ${name} de l’entreprise ?`,
  removeBody:
    "Ses connexions prennent fin immédiatement. Ses demandes en cours vont aux autres responsables de ses sujets.",
  confirmRemove: "Retirer",
  accessTitle: (name: string): string => `Accès de ${name}`,
  saveAccess: "Enregistrer l’accès",
  chooseSubjects: "Choisissez au moins un sujet.",
  joinTitle: "Lien d’invitation",
  joinBody: (company: string): string => `Les collègues qui ouvrent ce lien peuvent demander à rejoindre ${company}.`,
  joinNone: "Il n’y a pas encore de lien d’invitation.",
  joinCreate: "Créer un lien d’invitation",
  joinRenew: "Créer un nouveau lien",
  joinCopy: "Copier le lien",
  joinCopied: "Lien copié.",
  joinFailed: "Le lien d’invitation n’a pas pu être chargé. Vérifiez la connexion et réessayez.",
  joinAskAdmin: "Demandez à un administrateur de créer un lien d’invitation.",
};
