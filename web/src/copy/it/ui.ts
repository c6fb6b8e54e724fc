import type { CopyGroup } from "../en";

export const ui: CopyGroup<"ui"> = {
  close: "Chiudi",
  dismiss: "Ignora",
  optional: "Facoltativo",
  working: "Elaborazione in corso…",
  loading: "Caricamento…",
  cancel: "Annulla",
  failed: "Non è andato a buon fine. Riprova.",
  clear: "Cancella",
  required: "Obbligatorio",
};
