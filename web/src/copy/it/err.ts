import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Non ha funzionato. Non è andato perso nulla. Riprova.",
  unreachable: "Orvanet non raggiunge il servizio. Controlla la connessione e riprova.",
};
