import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const companies: CopyGroup<"companies"> = {
  full: (limit) =>
    plural(limit, {
      one: "Cet appareil contient déjà # entreprise. Déconnectez-vous-en d’abord.",
      other: "Cet appareil contient déjà # entreprises. Déconnectez-vous d’abord de l’une d’elles.",
    }),
  vaultFull:
    "Le stockage sécurisé de cet appareil ne peut pas accueillir une autre entreprise. Déconnectez-vous d’abord de l’une d’elles.",
  backTo: (name) => (name ? `Retour à ${name}` : "Retour à votre entreprise"),
  needsYou: (name) => `On a besoin de vous dans ${name}.`,
  notify: (company, title) => `${company} : ${title}`,
};
