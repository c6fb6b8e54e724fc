import type { CopyGroup } from "../en";

export const subjects: CopyGroup<"subjects"> = {
  whichSubject: "Vilket ämne gäller det här?",
  moveFailed: "Ämnet kunde inte flyttas. Försök igen.",
  restored: "Återställt. Det finns på kartan igen.",
  changeNotSaved: "Ändringen kunde inte sparas. Försök igen.",
  exportSaved: "Posterna har sparats i Hämtade filer / Orvanet. Innehållet i bifogade filer ingår inte.",
};
