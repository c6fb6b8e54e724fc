import type { Copy } from "../en";
import { plural } from "./plural";

export const voice: Copy["voice"] = {
  notetakerSubtitle: "Enregistrez une réunion et recevez ses notes sous forme de synthèse privée.",
  notetakerUnavailable: "Les notes de réunion ne sont pas disponibles dans cette version",
  notetakerNoService:
    "L’enregistrement d’une réunion nécessite le service de réunion, auquel cette version d’Orvanet ne se connecte pas. Rien n’est enregistré.",
  startRecording: "Démarrer l’enregistrement",
  howTitle: "Comment fonctionnent les notes de réunion",
  howStart: "Démarrez l’enregistrement au début de la réunion ; chaque participant en est informé.",
  howWrapup: "À la fin, les notes arrivent sous forme de synthèse privée que vous seul voyez.",
  howTasks: "Les tâches de la synthèse deviennent des demandes qui trouvent leur responsable.",
  members: (n) => plural(n, { one: "# membre peut participer.", other: "# membres peuvent participer." }),
  phaseRecording: "Une réunion est en cours d’enregistrement.",
  phaseFailed: "L’enregistrement n’a pas pu être envoyé. Rien n’a été perdu sur cet appareil.",
  wrapupTitle: "Synthèse d’une conversation externe",
  wrapupNoService:
    "Cette synthèse ne peut pas être chargée ici : les conversations externes nécessitent le service de discussion, auquel cette version d’Orvanet ne se connecte pas.",
  wrapupSubjectTitle: "Ajouter un sujet pour ce travail",
  wrapupSubjectHint:
    "Si la conversation demande un sujet que votre entreprise n’a pas encore, ajoutez-le ici. Vous en devenez responsable.",
  subjectName: "Nom du sujet",
  addSubject: "Ajouter le sujet",
  subjectNameMissing: "Donnez un nom au sujet.",
  subjectAdded: (name) => `« ${name} » est maintenant sur la carte. Vous en êtes responsable.`,
  showOnMap: "Le montrer sur la carte",
};
