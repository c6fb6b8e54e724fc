import type { CopyGroup } from "../en";

export const subjects: CopyGroup<"subjects"> = {
  whichSubject: "Di quale argomento si tratta?",
  moveFailed: "Non è stato possibile spostare l’argomento. Riprova.",
  restored: "Ripristinato. È di nuovo sulla mappa.",
  changeNotSaved: "Non è stato possibile salvare questa modifica. Riprova.",
  exportSaved: "Dati salvati in Download / Orvanet. Il contenuto degli allegati non è incluso.",
};
