import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const journey: CopyGroup<"journey"> = {
  routeLabel: "Trasa tej prośby",
  tripRouteLabel: "Trasa tego zadania",
  fromYou: "Ty",
  fromWrapup: "Podsumowanie",
  noSubjectYet: "Jeszcze bez tematu",
  arrivedIn: (subject: string): string => `Dotarło do: ${subject}`,
  travellingTo: (subject: string): string => `W drodze do: ${subject}`,
  waitingIn: (subject: string): string => `Czeka na osobę odpowiedzialną w: ${subject}`,
  finale: "Praca trafiła do tych tematów",
  stageTitle: "Kierowanie zadań z podsumowania",
  stagePreparing: "Szukanie miejsca dla każdego zadania…",
  stageReady: "Każde zadanie ma swoje miejsce. Zobacz, jak do niego trafiają.",
  stageTasks: (n: number): string =>
    plural(n, { one: "# zadanie", few: "# zadania", many: "# zadań", other: "# zadania" }),
  stageSkip: "Pomiń",
  tripTitle: "Zadania z podsumowania",
  tripProgress: (landed: number, total: number): string =>
    plural(landed, {
      one: `Dotarło # z ${total}`,
      few: `Dotarły # z ${total}`,
      many: `Dotarło # z ${total}`,
      other: `Dotarło # z ${total}`,
    }),
  tripLanded: "Dotarło",
  tripTravelling: "W drodze",
  tripNext: "Następne",
  tripAsk: "Czeka na osobę odpowiedzialną",
  tripBack: "Wróć do rozmowy",
  tripBackWrapup: "Wróć do przeglądu",
  tripSkip: "Przejdź do końca",
  tripClose: "Zamknij",
  tripOpen: (text: string): string => `Otwórz „${text}”`,
  talksTitle: "Rozmowy",
  brainstormTitle: "Burze mózgów",
  talksList: "Rozmowy",
  talksEmpty: "Brak rozmów",
  talksEmptyBody:
    "Ta przestrzeń robocza nie oferuje jeszcze rozmów. Prośby, kolejka i mapa tematów działają jak zwykle.",
  brainstormEmpty: "Brak burz mózgów",
  pickTalk: "Wybierz rozmowę, aby ją tu zobaczyć.",
  talkUnavailable: "Tej rozmowy nie można tu jeszcze wczytać.",
  startUnavailable: (kind: "talk" | "brainstorm"): string =>
    kind === "talk"
      ? "Z tej przestrzeni roboczej nie można jeszcze rozpocząć rozmowy. Twój tekst jest zachowany poniżej."
      : "Z tej przestrzeni roboczej nie można jeszcze rozpocząć burzy mózgów. Twój tekst jest zachowany poniżej.",
  startText: "Twój tekst",
  wrapupTitle: "Podsumowanie",
  wrapupTasks: (n: number): string =>
    plural(n, {
      one: "# zadanie stało się prośbą",
      few: "# zadania stały się prośbami",
      many: "# zadań stało się prośbami",
      other: "# zadania stało się prośbami",
    }),
  watchTravel: "Zobacz, jak znajdują swoje tematy",
  unread: (n: number): string =>
    plural(n, {
      one: "# nieprzeczytana",
      few: "# nieprzeczytane",
      many: "# nieprzeczytanych",
      other: "# nieprzeczytanej",
    }),
};
