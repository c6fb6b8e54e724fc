import type { CopyGroup } from "../en";

export const ui: CopyGroup<"ui"> = {
  close: "Cerrar",
  dismiss: "Descartar",
  optional: "Opcional",
  working: "Procesando…",
  loading: "Cargando…",
  cancel: "Cancelar",
  failed: "No se ha podido completar. Inténtalo de nuevo.",
  clear: "Borrar",
  required: "Obligatorio",
};
