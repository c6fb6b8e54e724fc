import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Det fungerade inte. Inget gick förlorat. Försök igen."
};
