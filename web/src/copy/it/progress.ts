import type { Copy } from "../en";
import { plural } from "./plural";

export const progress: Copy["progress"] = {
  title: "Avanzamento",
  subtitle: "Come si sono mosse le richieste nelle ultime settimane.",
  opened: "Aperte, ultimi 7 giorni",
  finished: "Completate, ultimi 7 giorni",
  openNow: "Aperte ora",
  overdue: "In ritardo",
  trendTitle: "Aperte e completate per settimana",
  trendOpened: "Aperte",
  trendFinished: "Completate",
  weekOf: (day) => `Settimana del ${day}`,
  weekFigures: (week, opened, finished) =>
    `${week}: ${plural(opened, { one: "# aperta", other: "# aperte" })}, ${plural(finished, { one: "# completata", other: "# completate" })}`,
  bySubject: "Per argomento",
  subject: "Argomento",
  noSubject: "Non ancora smistate",
  openColumn: "Aperte",
  finishedColumn: "Completate, 7 giorni",
  recentTab: "Completate di recente",
  waitingTab: "Le più vecchie",
  listLabel: "Richieste",
  finishedOn: (when) => `Completata ${when}`,
  openSince: (when) => `Aperta dal ${when}`,
  byPerson: (name) => `da ${name}`,
  noneFinished: "Ancora niente di completato",
  noneFinishedHint: "Le richieste completate compaiono qui con la data in cui sono state chiuse.",
  noneOpen: "Niente è aperto",
  noneOpenHint: "Ogni richiesta arrivata a un argomento è stata completata.",
  emptyTitle: "Ancora nessun lavoro da mostrare",
  emptyHint: "L’avanzamento si riempie man mano che le richieste vengono inviate e completate.",
  connectTools: "Collega i tuoi strumenti",
  offlineNote: "Sei offline. Questi numeri vengono dal lavoro salvato su questo dispositivo.",
  offline:
    "Sei offline. Per aprire una richiesta serve una connessione al servizio; riprova quando Orvanet è di nuovo connesso.",
  notReadable:
    "Questa richiesta non è disponibile per te. Potrebbe essere stata rimossa o il tuo accesso potrebbe essere cambiato.",
  changed: "Questa richiesta è cambiata durante l’apertura. Aprila di nuovo.",
  opening: "Apertura della richiesta…",
  requestCount: (n) => plural(n, { one: "# richiesta", other: "# richieste" }),
  byYou: "da te",
};
