import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Det fungerade inte. Inget gick förlorat. Försök igen.",
  unreachable: "Orvanet når inte tjänsten. Kontrollera anslutningen och försök igen.",
};
