import type { CopyGroup } from "../en";

export const talks: CopyGroup<"talks"> = {
  back: "Atrás",
  skip: "Omitir",
  close: "Cerrar",
};
