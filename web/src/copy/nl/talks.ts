import type { CopyGroup } from "../en";

export const talks: CopyGroup<"talks"> = {
  back: "Terug",
  skip: "Overslaan",
  close: "Sluiten",
};
