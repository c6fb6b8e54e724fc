import type { CopyGroup } from "../en";

export const companies: CopyGroup<"companies"> = {
  full: (limit) => `Dieses Gerät enthält bereits ${limit} Firmen. Melde dich zuerst von einer ab.`,
  vaultFull: "Der sichere Speicher dieses Geräts kann keine weitere Firma aufnehmen. Melde dich zuerst von einer ab.",
  backTo: (name) => (name ? `Zurück zu ${name}` : "Zurück zu deiner Firma"),
  needsYou: (name) => `In ${name} wirst du gebraucht.`,
  notify: (company, title) => `${company}: ${title}`
};
