import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Dat is niet gelukt. Er is niets verloren gegaan. Probeer het opnieuw.",
  unreachable: "Orvanet kan de dienst niet bereiken. Controleer je verbinding en probeer het opnieuw.",
};
