import type { CopyGroup } from "../en";

export const talks: CopyGroup<"talks"> = {
  back: "Indietro",
  skip: "Salta",
  close: "Chiudi",
};
