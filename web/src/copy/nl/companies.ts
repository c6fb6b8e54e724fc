import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const companies: CopyGroup<"companies"> = {
  full: (limit) =>
    plural(limit, {
      one: "Dit apparaat bevat al # bedrijf. Log daar eerst uit.",
      other: "Dit apparaat bevat al # bedrijven. Log eerst uit bij een ervan.",
    }),
  vaultFull: "De veilige opslag op dit apparaat kan geen extra bedrijf bevatten. Log eerst uit bij een ervan.",
  backTo: (name) => (name ? `Terug naar ${name}` : "Terug naar je bedrijf"),
  needsYou: (name) => `Er is iets dat je aandacht nodig heeft in ${name}.`,
  notify: (company, title) => `${company}: ${title}`,
};
