import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agenten",
  none: "Für diese Firma arbeiten noch keine Agenten.",
  offline: "Agenten werden hier angezeigt, solange Orvanet verbunden ist.",
  intro:
    "Was Agenten an Arbeit erledigt haben, die du sehen kannst. Ihre Ergebnisse stehen hier so, wie sie sie gesendet haben.",
  listLabel: "Agentenläufe",
  unnamed: "Ein Agent",
  request: "Anfrage",
  statusReview: "Wartet auf Prüfung",
  statusRunning: "Läuft",
  statusDone: "Fertig",
  statusFailed: "Nicht abgeschlossen",
  fromLastSync: "Stand der letzten Verbindung von Orvanet.",
};
