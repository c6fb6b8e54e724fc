import type { CopyGroup } from "../en";

export const placement: CopyGroup<"placement"> = {
  failed: "No se completó. No ha cambiado nada. Inténtalo de nuevo.",
};
