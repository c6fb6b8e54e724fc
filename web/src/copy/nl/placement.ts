import type { CopyGroup } from "../en";

export const placement: CopyGroup<"placement"> = {
  failed: "Dat is niet gelukt. Er is niets gewijzigd. Probeer het opnieuw.",
};
