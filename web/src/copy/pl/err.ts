import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Nie udało się. Nic nie zostało utracone. Spróbuj ponownie."
};
