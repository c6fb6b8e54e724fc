import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const journey: CopyGroup<"journey"> = {
  routeLabel: "Route van dit verzoek",
  tripRouteLabel: "Route van deze taak",
  fromYou: "Jij",
  fromWrapup: "Verslag",
  noSubjectYet: "Nog geen onderwerp",
  arrivedIn: (subject: string): string => `Aangekomen in ${subject}`,
  travellingTo: (subject: string): string => `Onderweg naar ${subject}`,
  waitingIn: (subject: string): string => `Wacht in ${subject} op de juiste persoon`,
  finale: "Het werk is in deze onderwerpen aangekomen",
  stageTitle: "De taken uit het verslag worden verdeeld",
  stagePreparing: "Voor elke taak wordt de juiste plek gezocht…",
  stageReady: "Elke taak heeft een plek. Kijk hoe ze daar aankomen.",
  stageTasks: (n: number): string => plural(n, { one: "# taak", other: "# taken" }),
  stageSkip: "Overslaan",
  tripTitle: "Taken uit het verslag",
  tripProgress: (landed: number, total: number): string =>
    plural(landed, { one: `# van ${total} aangekomen`, other: `# van ${total} aangekomen` }),
  tripLanded: "Aangekomen",
  tripTravelling: "Onderweg",
  tripNext: "Hierna",
  tripAsk: "Wacht op de juiste persoon",
  tripBack: "Terug naar het gesprek",
  tripBackWrapup: "Terug naar de beoordeling",
  tripSkip: "Naar het einde",
  tripClose: "Sluiten",
  tripOpen: (text: string): string => `„${text}” openen`,
  talksTitle: "Gesprekken",
  brainstormTitle: "Brainstorms",
  talksList: "Gesprekken",
  talksEmpty: "Nog geen gesprekken",
  talksEmptyBody:
    "Deze werkruimte biedt nog geen gesprekken. Verzoeken, de wachtrij en de onderwerpenkaart werken zoals altijd.",
  brainstormEmpty: "Nog geen brainstorms",
  pickTalk: "Kies een gesprek om het hier te zien.",
  talkUnavailable: "Dit gesprek kan hier nog niet worden geladen.",
  startUnavailable: (kind: "talk" | "brainstorm"): string =>
    kind === "talk"
      ? "Vanuit deze werkruimte kan nog geen gesprek worden gestart. Je tekst blijft hieronder bewaard."
      : "Vanuit deze werkruimte kan nog geen brainstorm worden gestart. Je tekst blijft hieronder bewaard.",
  startText: "Je tekst",
  wrapupTitle: "Verslag",
  wrapupTasks: (n: number): string => plural(n, { one: "# taak werd een verzoek", other: "# taken werden verzoeken" }),
  watchTravel: "Kijk hoe ze hun onderwerpen vinden",
  unread: (n: number): string => plural(n, { one: "# ongelezen", other: "# ongelezen" }),
};
