import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agents",
  none: "Er werken nog geen agents voor dit bedrijf.",
  offline: "Agents verschijnen hier zolang Orvanet verbonden is.",
  intro: "Wat agents deden met werk dat je kunt zien. Hun resultaten worden getoond zoals ze ze stuurden.",
  listLabel: "Agentruns",
  unnamed: "Een agent",
  request: "Verzoek",
  statusReview: "Wacht op beoordeling",
  statusRunning: "Bezig",
  statusDone: "Klaar",
  statusFailed: "Niet afgerond",
  fromLastSync: "Getoond vanaf de laatste keer dat Orvanet verbonden was.",
};
