import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const companies: CopyGroup<"companies"> = {
  full: (limit) =>
    plural(limit, {
      one: "Den här enheten har redan # företag. Logga ut från det först.",
      other: "Den här enheten har redan # företag. Logga ut från ett av dem först.",
    }),
  vaultFull: "Den säkra lagringen på den här enheten kan inte rymma ett företag till. Logga ut från ett av dem först.",
  backTo: (name) => (name ? `Tillbaka till ${name}` : "Tillbaka till ditt företag"),
  needsYou: (name) => `Något behöver dig i ${name}.`,
  notify: (company, title) => `${company}: ${title}`,
};
