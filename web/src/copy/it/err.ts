import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Non ha funzionato. Non è andato perso nulla. Riprova."
};
