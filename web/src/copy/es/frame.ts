import type { CopyGroup } from "../en";
export const frame: CopyGroup<"frame"> = {
  places: "Secciones",
  queue: "Mi cola",
  sent: "Enviados",
  talks: "Conversaciones",
  brainstorm: "Lluvia de ideas",
  notetaker: "Notas",
  subjects: "Temas",
  people: "Personas",
  archive: "Archivo",
  connections: "Conexiones",
  progress: "Progreso",
  item: "Solicitud",
  back: "Volver",
  nothingHere: "Aquí no hay nada pendiente.",
  dismissNotice: "Cerrar aviso",
};
