import type { CopyGroup } from "../en";

export const talks: CopyGroup<"talks"> = {
  back: "Wstecz",
  skip: "Pomiń",
  close: "Zamknij",
};
