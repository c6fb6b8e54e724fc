import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const companies: CopyGroup<"companies"> = {
  full: (limit) =>
    plural(limit, {
      one: "Este dispositivo ya tiene # empresa. Cierra sesión en ella primero.",
      other: "Este dispositivo ya tiene # empresas. Cierra sesión en una primero.",
    }),
  vaultFull:
    "El almacenamiento seguro de este dispositivo no puede guardar otra empresa. Cierra sesión en una primero.",
  backTo: (name) => (name ? `Volver a ${name}` : "Volver a tu empresa"),
  needsYou: (name) => `Te necesitan en ${name}.`,
  notify: (company, title) => `${company}: ${title}`,
};
