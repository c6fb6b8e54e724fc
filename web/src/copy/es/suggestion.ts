import type { CopyGroup } from "../en";

export const suggestion: CopyGroup<"suggestion"> = {
  failed: "No se creó el tema. No se ha perdido nada. Inténtalo de nuevo.",
};
