import type { CopyGroup } from "../en";

export const placement: CopyGroup<"placement"> = {
  failed: "Cela n’a pas abouti. Rien n’a changé. Réessayez.",
};
