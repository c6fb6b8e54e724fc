import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const journey: CopyGroup<"journey"> = {
  routeLabel: "Trajet de cette demande",
  tripRouteLabel: "Trajet de cette tâche",
  fromYou: "Vous",
  fromWrapup: "Synthèse",
  noSubjectYet: "Pas encore de sujet",
  arrivedIn: (subject: string): string => `Arrivée dans ${subject}`,
  travellingTo: (subject: string): string => `En route vers ${subject}`,
  waitingIn: (subject: string): string => `En attente de son responsable dans ${subject}`,
  finale: "Le travail est arrivé dans ces sujets",
  stageTitle: "Acheminement des tâches de la synthèse",
  stagePreparing: "Recherche de la place de chaque tâche…",
  stageReady: "Chaque tâche a sa place. Regardez-les la rejoindre.",
  stageTasks: (n: number): string => plural(n, { one: "# tâche", other: "# tâches" }),
  stageSkip: "Passer",
  tripTitle: "Tâches issues de la synthèse",
  tripProgress: (landed: number, total: number): string =>
    plural(landed, { one: `# sur ${total} arrivée`, other: `# sur ${total} arrivées` }),
  tripLanded: "Arrivée",
  tripTravelling: "En route",
  tripNext: "Ensuite",
  tripAsk: "Attend son responsable",
  tripBack: "Retour à la discussion",
  tripBackWrapup: "Retour à la revue",
  tripSkip: "Aller à la fin",
  tripClose: "Fermer",
  tripOpen: (text: string): string => `Ouvrir « ${text} »`,
  talksTitle: "Discussions",
  brainstormTitle: "Brainstormings",
  talksList: "Discussions",
  talksEmpty: "Aucune discussion pour l’instant",
  talksEmptyBody:
    "Cet espace de travail ne propose pas encore de discussions. Les demandes, la file et la carte des sujets fonctionnent comme d’habitude.",
  brainstormEmpty: "Aucun brainstorming pour l’instant",
  pickTalk: "Choisissez une discussion pour l’afficher ici.",
  talkUnavailable: "Cette discussion ne peut pas encore être chargée ici.",
  startUnavailable: (kind: "talk" | "brainstorm"): string =>
    kind === "talk"
      ? "Impossible de lancer une discussion depuis cet espace de travail pour l’instant. Votre texte est conservé ci-dessous."
      : "Impossible de lancer un brainstorming depuis cet espace de travail pour l’instant. Votre texte est conservé ci-dessous.",
  startText: "Votre texte",
  wrapupTitle: "Synthèse",
  wrapupTasks: (n: number): string =>
    plural(n, { one: "# tâche est devenue une demande", other: "# tâches sont devenues des demandes" }),
  watchTravel: "Voir chacune trouver son sujet",
  unread: (n: number): string => plural(n, { one: "# non lu", other: "# non lus" }),
};
