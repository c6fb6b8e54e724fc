import type { CopyGroup } from "../en";

export const suggestion: CopyGroup<"suggestion"> = {
  failed: "Das Thema wurde nicht angelegt. Nichts ist verloren. Versuche es erneut.",
};
