import type { CopyGroup } from "../en";

export const suggestion: CopyGroup<"suggestion"> = {
  failed: "Temat nie został utworzony. Nic nie zostało utracone. Spróbuj ponownie.",
};
