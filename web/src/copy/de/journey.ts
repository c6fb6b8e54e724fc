import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const journey: CopyGroup<"journey"> = {
  routeLabel: "Weg dieser Anfrage",
  tripRouteLabel: "Weg dieser Aufgabe",
  fromYou: "Du",
  fromWrapup: "Zusammenfassung",
  noSubjectYet: "Noch kein Thema",
  arrivedIn: (subject: string): string => `Angekommen in ${subject}`,
  travellingTo: (subject: string): string => `Unterwegs zu ${subject}`,
  waitingIn: (subject: string): string => `Wartet in ${subject} auf die zuständige Person`,
  finale: "Die Arbeit ist in diesen Themen angekommen",
  stageTitle: "Die Aufgaben der Zusammenfassung werden zugeordnet",
  stagePreparing: "Für jede Aufgabe wird der passende Ort gesucht…",
  stageReady: "Jede Aufgabe hat ihren Platz. Sieh zu, wie sie ankommen.",
  stageTasks: (n: number): string => plural(n, { one: "# Aufgabe", other: "# Aufgaben" }),
  stageSkip: "Überspringen",
  tripTitle: "Aufgaben aus der Zusammenfassung",
  tripProgress: (landed: number, total: number): string =>
    plural(landed, { one: `# von ${total} angekommen`, other: `# von ${total} angekommen` }),
  tripLanded: "Angekommen",
  tripTravelling: "Unterwegs",
  tripNext: "Als Nächstes",
  tripAsk: "Wartet auf die zuständige Person",
  tripBack: "Zurück zum Gespräch",
  tripBackWrapup: "Zurück zur Prüfung",
  tripSkip: "Zum Ende springen",
  tripClose: "Schließen",
  tripOpen: (text: string): string => `„${text}“ öffnen`,
  talksTitle: "Gespräche",
  brainstormTitle: "Brainstormings",
  talksList: "Gespräche",
  talksEmpty: "Noch keine Gespräche",
  talksEmptyBody:
    "Dieser Arbeitsbereich bietet noch keine Gespräche an. Anfragen, die Warteschlange und die Themenkarte funktionieren wie gewohnt.",
  brainstormEmpty: "Noch keine Brainstormings",
  pickTalk: "Wähle ein Gespräch, um es hier zu sehen.",
  talkUnavailable: "Dieses Gespräch kann hier noch nicht geladen werden.",
  startUnavailable: (kind: "talk" | "brainstorm"): string =>
    kind === "talk"
      ? "Von diesem Arbeitsbereich aus kann noch kein Gespräch begonnen werden. Dein Text bleibt unten erhalten."
      : "Von diesem Arbeitsbereich aus kann noch kein Brainstorming begonnen werden. Dein Text bleibt unten erhalten.",
  startText: "Dein Text",
  wrapupTitle: "Zusammenfassung",
  wrapupTasks: (n: number): string =>
    plural(n, { one: "# Aufgabe wurde zur Anfrage", other: "# Aufgaben wurden zu Anfragen" }),
  watchTravel: "Zusehen, wie sie ihre Themen finden",
  unread: (n: number): string => plural(n, { one: "# ungelesen", other: "# ungelesen" }),
};
