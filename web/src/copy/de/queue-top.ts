import type { Copy } from "../en";
import { plural } from "./plural";

export const queueTop: Copy["queueTop"] = {
  reviewsTitle: "Team-Prüfungen",
  reviewsCount: (n) =>
    plural(n, {
      one: "# Ergebnis von Agenten wartet auf deine Prüfung",
      other: "# Ergebnisse von Agenten warten auf deine Prüfung",
    }),
  reviewsList: "Ergebnisse von Agenten, die auf deine Prüfung warten",
  agentFallback: "Ein Agent",
  reviewBy: (agent) => `${agent} hat seinen Teil erledigt`,
  review: "Prüfen",
  highlighted: "Für dich vorbereitet",
  showAll: (n) => `Alle ${n} zeigen`,
  showFewer: "Weniger zeigen",
  setupTitle: (company) => `${company} einrichten`,
  setupProgress: (done, all) => plural(done, { one: `# von ${all} erledigt`, other: `# von ${all} erledigt` }),
  setupHide: "Einrichtungsliste ausblenden",
  setupDone: "Einrichtung abgeschlossen. Deine Firma ist bereit für Anfragen.",
  stepDone: "Erledigt",
  stepSubjects: "Füge die Themen hinzu, um die du dich kümmerst",
  stepSubjectsHint: "Anfragen erreichen dich über die Themen, für die du zuständig bist.",
  stepSubjectsDone: (n) =>
    plural(n, { one: "Du bist für # Thema zuständig.", other: "Du bist für # Themen zuständig." }),
  stepPeople: "Lade deine Kolleginnen und Kollegen ein",
  stepPeopleHint: "Lade sie unter „Personen“ ein oder teile den Beitrittslink der Firma.",
  stepPeopleDone: (n) => plural(n, { one: "# Person ist in der Firma.", other: "# Personen sind in der Firma." }),
  stepRequest: "Sende eine erste Anfrage",
  stepRequestHint: "Schreib an die ganze Firma; Orvanet findet die zuständige Person.",
  stepRequestDone: (text) => `„${text}“ hat ihr Thema gefunden.`,
  stepConnections: "Verbinde Slack oder Outlook",
  stepConnectionsHint: "Auch Anfragen aus anderen Werkzeugen können hier landen.",
  stepTalks: "Beginne ein Gespräch mit deinem Team",
  stepTalksHint: "Ein Gespräch endet mit einer Zusammenfassung, deren Aufgaben als Anfragen zugeordnet werden.",
  openMap: "Karte öffnen",
  seeOnMap: "Auf der Karte ansehen",
  openConnections: "Verbindungen öffnen",
  openTalks: "Gespräche öffnen",
  stepUnavailable: "In dieser Version von Orvanet nicht verfügbar.",
};
