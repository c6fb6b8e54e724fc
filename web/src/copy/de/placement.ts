import type { CopyGroup } from "../en";

export const placement: CopyGroup<"placement"> = {
  failed: "Das hat nicht geklappt. Nichts wurde geändert. Versuche es erneut.",
};
