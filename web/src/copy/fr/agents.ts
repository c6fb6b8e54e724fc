import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agents",
  none: "Aucun agent ne travaille encore pour cette entreprise.",
  offline: "Les agents s’affichent ici tant qu’Orvanet est connecté.",
  intro:
    "Ce que les agents ont fait sur le travail que vous pouvez voir. Leurs résultats s’affichent tels qu’ils les ont envoyés.",
  listLabel: "Exécutions des agents",
  unnamed: "Un agent",
  request: "Demande",
  statusReview: "En attente de revue",
  statusRunning: "En cours",
  statusDone: "Terminé",
  statusFailed: "Non terminé",
  fromLastSync: "Affiché depuis la dernière connexion d’Orvanet.",
};
