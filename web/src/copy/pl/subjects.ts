import type { CopyGroup } from "../en";

export const subjects: CopyGroup<"subjects"> = {
  whichSubject: "Którego tematu to dotyczy?",
  moveFailed: "Nie udało się przenieść tematu. Spróbuj ponownie.",
  restored: "Przywrócono. Temat jest z powrotem na mapie.",
  changeNotSaved: "Nie udało się zapisać tej zmiany. Spróbuj ponownie.",
  exportSaved: "Dane zapisano w Pobrane / Orvanet. Zawartość załączników nie jest dołączona.",
};
