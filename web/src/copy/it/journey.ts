import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const journey: CopyGroup<"journey"> = {
  routeLabel: "Percorso di questa richiesta",
  tripRouteLabel: "Percorso di questa attività",
  fromYou: "Tu",
  fromWrapup: "Riepilogo",
  noSubjectYet: "Ancora nessun argomento",
  arrivedIn: (subject: string): string => `Arrivata in ${subject}`,
  travellingTo: (subject: string): string => `In viaggio verso ${subject}`,
  waitingIn: (subject: string): string => `In attesa del suo responsabile in ${subject}`,
  finale: "Il lavoro è arrivato in questi argomenti",
  stageTitle: "Smistamento delle attività del riepilogo",
  stagePreparing: "Ricerca del posto giusto per ogni attività…",
  stageReady: "Ogni attività ha il suo posto. Guarda come ci arrivano.",
  stageTasks: (n: number): string => plural(n, { one: "# attività", other: "# attività" }),
  stageSkip: "Salta",
  tripTitle: "Attività dal riepilogo",
  tripProgress: (landed: number, total: number): string =>
    plural(landed, { one: `# di ${total} arrivata`, other: `# di ${total} arrivate` }),
  tripLanded: "Arrivata",
  tripTravelling: "In viaggio",
  tripNext: "Dopo",
  tripAsk: "Attende il suo responsabile",
  tripBack: "Torna alla conversazione",
  tripBackWrapup: "Torna alla revisione",
  tripSkip: "Vai alla fine",
  tripClose: "Chiudi",
  tripOpen: (text: string): string => `Apri «${text}»`,
  talksTitle: "Conversazioni",
  brainstormTitle: "Brainstorming",
  talksList: "Conversazioni",
  talksEmpty: "Ancora nessuna conversazione",
  talksEmptyBody:
    "Questo spazio di lavoro non offre ancora conversazioni. Richieste, coda e mappa degli argomenti funzionano come sempre.",
  brainstormEmpty: "Ancora nessun brainstorming",
  pickTalk: "Scegli una conversazione per vederla qui.",
  talkUnavailable: "Questa conversazione non può ancora essere caricata qui.",
  startUnavailable: (kind: "talk" | "brainstorm"): string =>
    kind === "talk"
      ? "Da questo spazio di lavoro non è ancora possibile avviare una conversazione. Il tuo testo resta qui sotto."
      : "Da questo spazio di lavoro non è ancora possibile avviare un brainstorming. Il tuo testo resta qui sotto.",
  startText: "Il tuo testo",
  wrapupTitle: "Riepilogo",
  wrapupTasks: (n: number): string =>
    plural(n, { one: "# attività è diventata una richiesta", other: "# attività sono diventate richieste" }),
  watchTravel: "Guardale trovare i loro argomenti",
  unread: (n: number): string => plural(n, { one: "# non letto", other: "# non letti" }),
};
