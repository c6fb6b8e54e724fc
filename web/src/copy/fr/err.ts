import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Cela n’a pas fonctionné. Rien n’a été perdu. Réessayez."
};
