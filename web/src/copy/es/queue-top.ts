import type { Copy } from "../en";
import { plural } from "./plural";

export const queueTop: Copy["queueTop"] = {
  reviewsTitle: "Revisiones del equipo",
  reviewsCount: (n) =>
    plural(n, {
      one: "# resultado de agentes espera tu revisión",
      other: "# resultados de agentes esperan tu revisión",
    }),
  reviewsList: "Resultados de agentes que esperan tu revisión",
  agentFallback: "Un agente",
  reviewBy: (agent) => `${agent} terminó su parte`,
  review: "Revisar",
  highlighted: "Preparado para ti",
  showAll: (n) => `Mostrar los ${n}`,
  showFewer: "Mostrar menos",
  setupTitle: (company) => `Configura ${company}`,
  setupProgress: (done, all) => plural(done, { one: `# de ${all} hecho`, other: `# de ${all} hechos` }),
  setupHide: "Ocultar la lista de configuración",
  setupDone: "Configuración terminada. Tu empresa está lista para recibir solicitudes.",
  stepDone: "Hecho",
  stepSubjects: "Añade los temas de los que te ocupas",
  stepSubjectsHint: "Las solicitudes te llegan a través de los temas que tienes a tu cargo.",
  stepSubjectsDone: (n) => plural(n, { one: "Tienes a tu cargo # tema.", other: "Tienes a tu cargo # temas." }),
  stepPeople: "Invita a tus compañeros",
  stepPeopleHint: "Invítalos desde Personas o comparte el enlace para unirse a la empresa.",
  stepPeopleDone: (n) =>
    plural(n, { one: "# compañero está en la empresa.", other: "# compañeros están en la empresa." }),
  stepRequest: "Envía una primera solicitud",
  stepRequestHint: "Escribe a toda la empresa; Orvanet encuentra a la persona responsable.",
  stepRequestDone: (text) => `«${text}» encontró su tema.`,
  stepConnections: "Conecta Slack u Outlook",
  stepConnectionsHint: "Las solicitudes que empiezan en otras herramientas también pueden llegar aquí.",
  stepTalks: "Inicia una conversación con tu equipo",
  stepTalksHint: "Una conversación termina con un resumen cuyas tareas se convierten en solicitudes asignadas.",
  openMap: "Abrir el mapa",
  seeOnMap: "Verlo en el mapa",
  openConnections: "Abrir Conexiones",
  openTalks: "Abrir Conversaciones",
  stepUnavailable: "No disponible en esta versión de Orvanet.",
};
