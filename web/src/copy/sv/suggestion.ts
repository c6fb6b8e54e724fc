import type { CopyGroup } from "../en";

export const suggestion: CopyGroup<"suggestion"> = {
  failed: "Ämnet skapades inte. Inget gick förlorat. Försök igen.",
};
