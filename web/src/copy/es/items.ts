import type { CopyGroup } from "../en";

export const items: CopyGroup<"items"> = {
  askAi: "Volver a Preguntar a la IA",
  pinNotSaved: "Este cambio aún no está guardado. Intenta guardar de nuevo.",
  orderTooLong: "El orden manual admite hasta 500 elementos guardados. Este movimiento no se ha aplicado.",
  orderNotSaved: "Tu orden aún no está guardado.",
  replyNotSent: "No se pudo enviar esta respuesta. Tu texto y tus archivos siguen aquí.",
  editUnsentReply: "Editar respuesta sin enviar",
};
