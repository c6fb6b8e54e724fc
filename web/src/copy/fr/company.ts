import type { CopyGroup } from "../en";

export const company: CopyGroup<"company"> = {
  mapNotRefreshed:
    "Enregistré. La carte de l’entreprise n’a pas encore pu être actualisée ; elle se mettra à jour à la prochaine synchronisation.",
  createdAsRecorded: (name: string): string => `Créé sous le nom « ${name} », celui de votre premier essai.`,
  adminsOnlyRemove: "Seuls les administrateurs de l’entreprise peuvent retirer des personnes.",
  settingsNotLoaded: "Les paramètres de l’entreprise sont encore en cours de chargement. Réessayez dans un instant.",
  downloadFailed:
    "Le fichier n’a pas pu être enregistré dans Téléchargements / Orvanet. Vérifiez le dossier et réessayez.",
  emailsInvalid: (list: string): string => `Vérifiez ces adresses : ${list}`,
  emailsNone: "Saisissez au moins une adresse e-mail.",
};
