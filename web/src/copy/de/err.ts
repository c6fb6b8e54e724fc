import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Das hat nicht geklappt. Nichts ist verloren. Versuche es erneut."
};
