import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const companies: CopyGroup<"companies"> = {
  full: (limit) =>
    plural(limit, {
      one: "Dieses Gerät enthält bereits # Firma. Melde dich zuerst von ihr ab.",
      other: "Dieses Gerät enthält bereits # Firmen. Melde dich zuerst von einer ab.",
    }),
  vaultFull: "Der sichere Speicher dieses Geräts kann keine weitere Firma aufnehmen. Melde dich zuerst von einer ab.",
  backTo: (name) => (name ? `Zurück zu ${name}` : "Zurück zu deiner Firma"),
  needsYou: (name) => `In ${name} wirst du gebraucht.`,
  notify: (company, title) => `${company}: ${title}`,
};
