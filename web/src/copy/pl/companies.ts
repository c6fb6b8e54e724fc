import type { CopyGroup } from "../en";

export const companies: CopyGroup<"companies"> = {
  full: (limit) => `To urządzenie ma już ${limit} firm. Najpierw wyloguj się z jednej z nich.`,
  vaultFull: "Bezpieczny magazyn na tym urządzeniu nie pomieści kolejnej firmy. Najpierw wyloguj się z jednej z nich.",
  backTo: (name) => (name ? `Wróć do: ${name}` : "Wróć do swojej firmy"),
  needsYou: (name) => `Jesteś potrzebny w: ${name}.`,
  notify: (company, title) => `${company}: ${title}`
};
