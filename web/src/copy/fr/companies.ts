import type { CopyGroup } from "../en";

export const companies: CopyGroup<"companies"> = {
  full: (limit) => `Cet appareil contient déjà ${limit} entreprises. Déconnectez-vous d’abord de l’une d’elles.`,
  vaultFull: "Le stockage sécurisé de cet appareil ne peut pas accueillir une autre entreprise. Déconnectez-vous d’abord de l’une d’elles.",
  backTo: (name) => (name ? `Retour à ${name}` : "Retour à votre entreprise"),
  needsYou: (name) => `On a besoin de vous dans ${name}.`,
  notify: (company, title) => `${company} : ${title}`
};
