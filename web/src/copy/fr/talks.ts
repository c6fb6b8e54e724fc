import type { CopyGroup } from "../en";

export const talks: CopyGroup<"talks"> = {
  back: "Retour",
  skip: "Passer",
  close: "Fermer",
};
