import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const journey: CopyGroup<"journey"> = {
  routeLabel: "Recorrido de esta solicitud",
  tripRouteLabel: "Recorrido de esta tarea",
  fromYou: "Tú",
  fromWrapup: "Cierre",
  noSubjectYet: "Aún sin tema",
  arrivedIn: (subject: string): string => `Llegó a ${subject}`,
  travellingTo: (subject: string): string => `De camino a ${subject}`,
  waitingIn: (subject: string): string => `Esperando a su responsable en ${subject}`,
  finale: "El trabajo llegó a estos temas",
  stageTitle: "Encaminando las tareas del cierre",
  stagePreparing: "Buscando el lugar de cada tarea…",
  stageReady: "Cada tarea tiene su lugar. Mira cómo llegan.",
  stageTasks: (n: number): string => plural(n, { one: "# tarea", other: "# tareas" }),
  stageSkip: "Omitir",
  tripTitle: "Tareas del cierre",
  tripProgress: (landed: number, total: number): string =>
    plural(landed, { one: `# de ${total} llegó`, other: `# de ${total} llegaron` }),
  tripLanded: "Llegó",
  tripTravelling: "De camino",
  tripNext: "Después",
  tripAsk: "Espera a su responsable",
  tripBack: "Volver a la conversación",
  tripBackWrapup: "Volver a la revisión",
  tripSkip: "Ir al final",
  tripClose: "Cerrar",
  tripOpen: (text: string): string => `Abrir «${text}»`,
  talksTitle: "Conversaciones",
  brainstormTitle: "Lluvias de ideas",
  talksList: "Conversaciones",
  talksEmpty: "Aún no hay conversaciones",
  talksEmptyBody:
    "Este espacio de trabajo todavía no ofrece conversaciones. Las solicitudes, la cola y el mapa de temas funcionan como siempre.",
  brainstormEmpty: "Aún no hay lluvias de ideas",
  pickTalk: "Elige una conversación para verla aquí.",
  talkUnavailable: "Esta conversación todavía no se puede cargar aquí.",
  startUnavailable: (kind: "talk" | "brainstorm"): string =>
    kind === "talk"
      ? "Todavía no se puede iniciar una conversación desde este espacio de trabajo. Tu texto se conserva abajo."
      : "Todavía no se puede iniciar una lluvia de ideas desde este espacio de trabajo. Tu texto se conserva abajo.",
  startText: "Tu texto",
  wrapupTitle: "Cierre",
  wrapupTasks: (n: number): string =>
    plural(n, { one: "# tarea se convirtió en solicitud", other: "# tareas se convirtieron en solicitudes" }),
  watchTravel: "Ver cómo encuentran sus temas",
  unread: (n: number): string => plural(n, { one: "# sin leer", other: "# sin leer" }),
};
