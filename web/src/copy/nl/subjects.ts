import type { CopyGroup } from "../en";

export const subjects: CopyGroup<"subjects"> = {
  whichSubject: "Over welk onderwerp gaat dit?",
  moveFailed: "Het onderwerp kon niet worden verplaatst. Probeer het opnieuw.",
  restored: "Teruggezet. Het staat weer op de kaart.",
  changeNotSaved: "Die wijziging kon niet worden opgeslagen. Probeer het opnieuw.",
  exportSaved: "Gegevens opgeslagen in Downloads / Orvanet. De inhoud van bijlagen is niet inbegrepen.",
};
