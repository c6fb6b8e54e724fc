import type { Copy } from "../en";
import { plural } from "./plural";

export const progress: Copy["progress"] = {
  title: "Framsteg",
  subtitle: "Hur förfrågningar har rört sig de senaste veckorna.",
  opened: "Öppnade, senaste 7 dagarna",
  finished: "Klara, senaste 7 dagarna",
  openNow: "Öppna nu",
  overdue: "Försenade",
  trendTitle: "Öppnade och klara per vecka",
  trendOpened: "Öppnade",
  trendFinished: "Klara",
  weekOf: (day) => `Veckan från ${day}`,
  weekFigures: (week, opened, finished) =>
    `${week}: ${plural(opened, { one: "# öppnad", other: "# öppnade" })}, ${plural(finished, { one: "# klar", other: "# klara" })}`,
  bySubject: "Per ämne",
  subject: "Ämne",
  noSubject: "Inte sorterade än",
  openColumn: "Öppna",
  finishedColumn: "Klara, 7 dagar",
  recentTab: "Nyligen klara",
  waitingTab: "Öppna längst",
  listLabel: "Förfrågningar",
  finishedOn: (when) => `Klar ${when}`,
  openSince: (when) => `Öppen sedan ${when}`,
  byPerson: (name) => `från ${name}`,
  noneFinished: "Inget är klart än",
  noneFinishedHint: "Klara förfrågningar visas här med när de blev klara.",
  noneOpen: "Inget är öppet",
  noneOpenHint: "Varje förfrågan som nått ett ämne är klar.",
  emptyTitle: "Inget arbete att visa än",
  emptyHint: "Framstegen fylls på i takt med att förfrågningar skickas och blir klara.",
  connectTools: "Koppla dina verktyg",
  offlineNote: "Du är offline. Siffrorna kommer från arbetet som sparats på den här enheten.",
  offline:
    "Du är offline. Att öppna en förfrågan kräver en anslutning till tjänsten; försök igen när Orvanet är anslutet.",
  notReadable:
    "Den här förfrågan är inte tillgänglig för dig. Den kan ha tagits bort, eller så har din åtkomst ändrats.",
  changed: "Förfrågan ändrades medan den öppnades. Öppna den igen.",
  opening: "Öppnar förfrågan…",
  requestCount: (n) => plural(n, { one: "# förfrågan", other: "# förfrågningar" }),
  byYou: "från dig",
};
