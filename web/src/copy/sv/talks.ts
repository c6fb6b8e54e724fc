import type { CopyGroup } from "../en";

export const talks: CopyGroup<"talks"> = {
  back: "Tillbaka",
  skip: "Hoppa över",
  close: "Stäng",
};
