import type { CopyGroup } from "../en";

export const placement: CopyGroup<"placement"> = {
  failed: "Det gick inte igenom. Inget ändrades. Försök igen.",
};
