import type { CopyGroup } from "../en";

export const placement: CopyGroup<"placement"> = {
  failed: "To się nie udało. Nic się nie zmieniło. Spróbuj ponownie.",
};
