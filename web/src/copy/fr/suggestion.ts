import type { CopyGroup } from "../en";

export const suggestion: CopyGroup<"suggestion"> = {
  failed: "Le sujet n’a pas été créé. Rien n’a été perdu. Réessayez.",
};
