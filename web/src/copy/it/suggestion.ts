import type { CopyGroup } from "../en";

export const suggestion: CopyGroup<"suggestion"> = {
  failed: "L’argomento non è stato creato. Non è andato perso nulla. Riprova.",
};
