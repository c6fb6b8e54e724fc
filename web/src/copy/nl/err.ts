import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Dat is niet gelukt. Er is niets verloren gegaan. Probeer het opnieuw."
};
