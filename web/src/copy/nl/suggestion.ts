import type { CopyGroup } from "../en";

export const suggestion: CopyGroup<"suggestion"> = {
  failed: "Het onderwerp is niet gemaakt. Er is niets verloren gegaan. Probeer het opnieuw.",
};
