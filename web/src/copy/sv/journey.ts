import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const journey: CopyGroup<"journey"> = {
  routeLabel: "Den här förfrågans väg",
  tripRouteLabel: "Den här uppgiftens väg",
  fromYou: "Du",
  fromWrapup: "Sammanfattning",
  noSubjectYet: "Inget ämne än",
  arrivedIn: (subject: string): string => `Framme i ${subject}`,
  travellingTo: (subject: string): string => `På väg till ${subject}`,
  waitingIn: (subject: string): string => `Väntar på en ansvarig i ${subject}`,
  finale: "Arbetet kom fram till de här ämnena",
  stageTitle: "Sammanfattningens uppgifter fördelas",
  stagePreparing: "Letar efter rätt plats för varje uppgift…",
  stageReady: "Varje uppgift har sin plats. Se dem komma fram.",
  stageTasks: (n: number): string => plural(n, { one: "# uppgift", other: "# uppgifter" }),
  stageSkip: "Hoppa över",
  tripTitle: "Uppgifter från sammanfattningen",
  tripProgress: (landed: number, total: number): string =>
    plural(landed, { one: `# av ${total} framme`, other: `# av ${total} framme` }),
  tripLanded: "Framme",
  tripTravelling: "På väg",
  tripNext: "Sedan",
  tripAsk: "Väntar på en ansvarig",
  tripBack: "Tillbaka till samtalet",
  tripBackWrapup: "Tillbaka till genomgången",
  tripSkip: "Hoppa till slutet",
  tripClose: "Stäng",
  tripOpen: (text: string): string => `Öppna ”${text}”`,
  talksTitle: "Samtal",
  brainstormTitle: "Brainstorms",
  talksList: "Samtal",
  talksEmpty: "Inga samtal än",
  talksEmptyBody:
    "Den här arbetsytan erbjuder inga samtal än. Förfrågningar, kön och ämneskartan fungerar som vanligt.",
  brainstormEmpty: "Inga brainstorms än",
  pickTalk: "Välj ett samtal för att se det här.",
  talkUnavailable: "Det här samtalet kan inte läsas in här än.",
  startUnavailable: (kind: "talk" | "brainstorm"): string =>
    kind === "talk"
      ? "Det går inte att starta ett samtal från den här arbetsytan än. Din text finns kvar nedan."
      : "Det går inte att starta en brainstorm från den här arbetsytan än. Din text finns kvar nedan.",
  startText: "Din text",
  wrapupTitle: "Sammanfattning",
  wrapupTasks: (n: number): string =>
    plural(n, { one: "# uppgift blev en förfrågan", other: "# uppgifter blev förfrågningar" }),
  watchTravel: "Se dem hitta sina ämnen",
  unread: (n: number): string => plural(n, { one: "# oläst", other: "# olästa" }),
};
