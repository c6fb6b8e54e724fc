import type { CopyGroup } from "../en";

export const companies: CopyGroup<"companies"> = {
  full: (limit) => `Este dispositivo ya tiene ${limit} empresas. Cierra sesión en una primero.`,
  vaultFull: "El almacenamiento seguro de este dispositivo no puede guardar otra empresa. Cierra sesión en una primero.",
  backTo: (name) => (name ? `Volver a ${name}` : "Volver a tu empresa"),
  needsYou: (name) => `Te necesitan en ${name}.`,
  notify: (company, title) => `${company}: ${title}`
};
