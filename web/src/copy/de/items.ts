import type { CopyGroup } from "../en";

export const items: CopyGroup<"items"> = {
  askAi: "Zurück zu KI fragen",
  pinNotSaved: "Diese Änderung ist noch nicht gespeichert. Versuche erneut zu speichern.",
  orderTooLong:
    "Die manuelle Reihenfolge unterstützt bis zu 500 gespeicherte Einträge. Diese Verschiebung wurde nicht übernommen.",
  orderNotSaved: "Deine Reihenfolge ist noch nicht gespeichert.",
  replyNotSent: "Diese Antwort konnte nicht gesendet werden. Dein Text und deine Dateien sind noch da.",
  editUnsentReply: "Nicht gesendete Antwort bearbeiten",
};
