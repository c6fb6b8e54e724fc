import type { CopyGroup } from "../en";

export const talks: CopyGroup<"talks"> = {
  back: "Zurück",
  skip: "Überspringen",
  close: "Schließen",
};
