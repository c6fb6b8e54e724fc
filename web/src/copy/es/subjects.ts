import type { CopyGroup } from "../en";

export const subjects: CopyGroup<"subjects"> = {
  whichSubject: "¿De qué tema se trata?",
  moveFailed: "No se pudo mover el tema. Inténtalo de nuevo.",
  restored: "Restaurado. Vuelve a estar en el mapa.",
  changeNotSaved: "No se pudo guardar ese cambio. Inténtalo de nuevo.",
  exportSaved: "Registros guardados en Descargas / Orvanet. No se incluye el contenido de los archivos adjuntos.",
};
