import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agenci",
  none: "Dla tej firmy nie pracują jeszcze żadni agenci.",
  offline: "Agenci są widoczni tutaj, gdy Orvanet ma połączenie.",
  intro: "Co agenci zrobili przy pracy, którą widzisz. Ich wyniki są pokazane tak, jak je wysłali.",
  listLabel: "Przebiegi agentów",
  unnamed: "Agent",
  request: "Prośba",
  statusReview: "Czeka na przegląd",
  statusRunning: "W toku",
  statusDone: "Zakończono",
  statusFailed: "Nie zakończono",
  fromLastSync: "Stan z ostatniego połączenia Orvanet.",
};
