import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const companies: CopyGroup<"companies"> = {
  full: (limit) =>
    plural(limit, {
      one: "Questo dispositivo contiene già # azienda. Esci prima da quella.",
      other: "Questo dispositivo contiene già # aziende. Esci prima da una di esse.",
    }),
  vaultFull: "L’archivio sicuro di questo dispositivo non può contenere un’altra azienda. Esci prima da una di esse.",
  backTo: (name) => (name ? `Torna a ${name}` : "Torna alla tua azienda"),
  needsYou: (name) => `C’è bisogno di te in ${name}.`,
  notify: (company, title) => `${company}: ${title}`,
};
