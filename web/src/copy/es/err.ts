import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "No ha funcionado. No se ha perdido nada. Inténtalo de nuevo.",
  unreachable: "Orvanet no puede conectar con el servicio. Comprueba tu conexión y vuelve a intentarlo.",
};
