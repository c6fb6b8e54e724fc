import type { CopyGroup } from "../en";

export const companies: CopyGroup<"companies"> = {
  full: (limit) => `Questo dispositivo contiene già ${limit} aziende. Esci prima da una di esse.`,
  vaultFull: "L’archivio sicuro di questo dispositivo non può contenere un’altra azienda. Esci prima da una di esse.",
  backTo: (name) => (name ? `Torna a ${name}` : "Torna alla tua azienda"),
  needsYou: (name) => `C’è bisogno di te in ${name}.`,
  notify: (company, title) => `${company}: ${title}`
};
