import type { Copy } from "../en";
import { plural } from "./plural";

export const progress: Copy["progress"] = {
  title: "Fortschritt",
  subtitle: "Wie sich Anfragen in den letzten Wochen bewegt haben.",
  opened: "Eröffnet, letzte 7 Tage",
  finished: "Erledigt, letzte 7 Tage",
  openNow: "Jetzt offen",
  overdue: "Überfällig",
  trendTitle: "Eröffnet und erledigt pro Woche",
  trendOpened: "Eröffnet",
  trendFinished: "Erledigt",
  weekOf: (day) => `Woche vom ${day}`,
  weekFigures: (week, opened, finished) =>
    `${week}: ${plural(opened, { one: "# eröffnet", other: "# eröffnet" })}, ${plural(finished, { one: "# erledigt", other: "# erledigt" })}`,
  bySubject: "Nach Thema",
  subject: "Thema",
  noSubject: "Noch nicht zugeordnet",
  openColumn: "Offen",
  finishedColumn: "Erledigt, 7 Tage",
  recentTab: "Zuletzt erledigt",
  waitingTab: "Am längsten offen",
  listLabel: "Anfragen",
  finishedOn: (when) => `Erledigt ${when}`,
  openSince: (when) => `Offen seit ${when}`,
  byPerson: (name) => `von ${name}`,
  noneFinished: "Noch nichts erledigt",
  noneFinishedHint: "Erledigte Anfragen erscheinen hier mit dem Zeitpunkt ihrer Erledigung.",
  noneOpen: "Nichts ist offen",
  noneOpenHint: "Jede Anfrage, die ein Thema erreicht hat, ist erledigt.",
  emptyTitle: "Noch keine Arbeit zu zeigen",
  emptyHint: "Der Fortschritt füllt sich, sobald Anfragen gesendet und erledigt werden.",
  connectTools: "Werkzeuge verbinden",
  offlineNote: "Du bist offline. Diese Zahlen stammen aus der Arbeit, die auf diesem Gerät gespeichert ist.",
  offline:
    "Du bist offline. Um eine Anfrage zu öffnen, braucht es eine Verbindung zum Dienst; versuch es erneut, sobald Orvanet verbunden ist.",
  notReadable:
    "Diese Anfrage ist für dich nicht verfügbar. Sie wurde vielleicht entfernt, oder dein Zugriff hat sich geändert.",
  changed: "Diese Anfrage hat sich beim Öffnen geändert. Öffne sie erneut.",
  opening: "Anfrage wird geöffnet…",
  requestCount: (n) => plural(n, { one: "# Anfrage", other: "# Anfragen" }),
  byYou: "von dir",
};
