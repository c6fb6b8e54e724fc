import type { Copy } from "../en";
import { plural } from "./plural";

export const voice: Copy["voice"] = {
  notetakerSubtitle: "Graba una reunión y recibe sus notas como un resumen privado.",
  notetakerUnavailable: "Las notas de reunión no están disponibles en esta versión",
  notetakerNoService:
    "Grabar una reunión requiere el servicio de reuniones, al que esta versión de Orvanet no se conecta. No se graba nada.",
  startRecording: "Empezar a grabar",
  howTitle: "Cómo funcionan las notas de reunión",
  howStart: "Empieza a grabar cuando comienza la reunión; se avisa a todos los participantes.",
  howWrapup: "Al terminar, las notas llegan como un resumen privado que solo ves tú.",
  howTasks: "Las tareas del resumen se convierten en solicitudes que encuentran a su responsable.",
  members: (n) => plural(n, { one: "# miembro puede participar.", other: "# miembros pueden participar." }),
  phaseRecording: "Se está grabando una reunión.",
  phaseFailed: "No se pudo enviar la grabación. No se perdió nada en este dispositivo.",
  wrapupTitle: "Resumen de una conversación externa",
  wrapupNoService:
    "Este resumen no se puede cargar aquí: las conversaciones externas requieren el servicio de conversaciones, al que esta versión de Orvanet no se conecta.",
  wrapupSubjectTitle: "Añade un tema para este trabajo",
  wrapupSubjectHint:
    "Si la conversación necesita un tema que tu empresa aún no tiene, añádelo aquí. Quedará a tu cargo.",
  subjectName: "Nombre del tema",
  addSubject: "Añadir tema",
  subjectNameMissing: "Ponle un nombre al tema.",
  subjectAdded: (name) => `«${name}» ya está en el mapa. Está a tu cargo.`,
  showOnMap: "Mostrarlo en el mapa",
};
