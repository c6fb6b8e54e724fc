import type { CopyGroup } from "../en";

export const subjects: CopyGroup<"subjects"> = {
  whichSubject: "Um welches Thema geht es?",
  moveFailed: "Das Thema konnte nicht verschoben werden. Versuche es erneut.",
  restored: "Wiederhergestellt. Es ist wieder auf der Karte.",
  changeNotSaved: "Diese Änderung konnte nicht gespeichert werden. Versuche es erneut.",
  exportSaved: "Datensätze unter Downloads / Orvanet gespeichert. Inhalte von Anhängen sind nicht enthalten.",
};
