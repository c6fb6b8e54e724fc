import type { Copy } from "../en";
import { plural } from "./plural";

export const queueTop: Copy["queueTop"] = {
  reviewsTitle: "Revues d’équipe",
  reviewsCount: (n) =>
    plural(n, { one: "# résultat d’agent attend votre revue", other: "# résultats d’agents attendent votre revue" }),
  reviewsList: "Résultats d’agents en attente de votre revue",
  agentFallback: "Un agent",
  reviewBy: (agent) => `${agent} a terminé sa part`,
  review: "Examiner",
  highlighted: "Préparé pour vous",
  showAll: (n) => `Tout afficher (${n})`,
  showFewer: "Afficher moins",
  setupTitle: (company) => `Configurer ${company}`,
  setupProgress: (done, all) => plural(done, { one: `# sur ${all} terminée`, other: `# sur ${all} terminées` }),
  setupHide: "Masquer la liste de configuration",
  setupDone: "Configuration terminée. Votre entreprise est prête à recevoir des demandes.",
  stepDone: "Fait",
  stepSubjects: "Ajoutez les sujets dont vous vous occupez",
  stepSubjectsHint: "Les demandes vous parviennent par les sujets dont vous êtes responsable.",
  stepSubjectsDone: (n) =>
    plural(n, { one: "Vous êtes responsable de # sujet.", other: "Vous êtes responsable de # sujets." }),
  stepPeople: "Invitez vos collègues",
  stepPeopleHint: "Invitez-les depuis Personnes, ou partagez le lien d’invitation de l’entreprise.",
  stepPeopleDone: (n) =>
    plural(n, { one: "# collègue fait partie de l’entreprise.", other: "# collègues font partie de l’entreprise." }),
  stepRequest: "Envoyez une première demande",
  stepRequestHint: "Écrivez à toute l’entreprise ; Orvanet trouve la bonne personne.",
  stepRequestDone: (text) => `« ${text} » a trouvé son sujet.`,
  stepConnections: "Connectez Slack ou Outlook",
  stepConnectionsHint: "Les demandes nées dans d’autres outils peuvent aussi arriver ici.",
  stepTalks: "Lancez une discussion avec votre équipe",
  stepTalksHint: "Une discussion se termine par une synthèse dont les tâches deviennent des demandes attribuées.",
  openMap: "Ouvrir la carte",
  seeOnMap: "Voir sur la carte",
  openConnections: "Ouvrir les connexions",
  openTalks: "Ouvrir les discussions",
  stepUnavailable: "Pas disponible dans cette version d’Orvanet.",
};
