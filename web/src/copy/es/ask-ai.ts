import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Volver a la revisión",
  title: "Preguntar a la IA",
  close: "Cerrar",
  unavailable: "Preguntar a la IA aún no está disponible para esta empresa.",
  reviewPreparation: "Revisar la preparación",
  promptLabel: "¿Qué necesitas?",
  promptPlaceholder: "Describe en pocas palabras lo que necesitas",
  instead: "Aun así puedes convertir tu texto en una solicitud: Orvanet la envía a la persona adecuada.",
  aboutSubject: (name: string): string => `Sobre ${name}`,
  aboutItem: (title: string): string => `Sobre «${title}»`,
  startRequest: "Crear una solicitud",
  startTalk: "Iniciar una conversación",
  readyTitle: "Listo para revisar",
  untitled: "Solicitud sin título",
};
