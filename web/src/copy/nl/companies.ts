import type { CopyGroup } from "../en";

export const companies: CopyGroup<"companies"> = {
  full: (limit) => `Dit apparaat bevat al ${limit} bedrijven. Log eerst uit bij een ervan.`,
  vaultFull: "De veilige opslag op dit apparaat kan geen extra bedrijf bevatten. Log eerst uit bij een ervan.",
  backTo: (name) => (name ? `Terug naar ${name}` : "Terug naar je bedrijf"),
  needsYou: (name) => `Er is iets dat je aandacht nodig heeft in ${name}.`,
  notify: (company, title) => `${company}: ${title}`
};
