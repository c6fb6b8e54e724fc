import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const companies: CopyGroup<"companies"> = {
  full: (limit) =>
    plural(limit, {
      one: "To urządzenie ma już # firmę. Najpierw się z niej wyloguj.",
      few: "To urządzenie ma już # firmy. Najpierw wyloguj się z jednej z nich.",
      many: "To urządzenie ma już # firm. Najpierw wyloguj się z jednej z nich.",
      other: "To urządzenie ma już # firmy. Najpierw wyloguj się z jednej z nich.",
    }),
  vaultFull: "Bezpieczny magazyn na tym urządzeniu nie pomieści kolejnej firmy. Najpierw wyloguj się z jednej z nich.",
  backTo: (name) => (name ? `Wróć do: ${name}` : "Wróć do swojej firmy"),
  needsYou: (name) => `Coś na ciebie czeka w: ${name}.`,
  notify: (company, title) => `${company}: ${title}`,
};
