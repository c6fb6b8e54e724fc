import type { CopyGroup } from "../en";

export const done: CopyGroup<"done"> = {
  undo: "Klaar."
};
