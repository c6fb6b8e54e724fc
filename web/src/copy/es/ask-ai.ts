import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Volver a la revisión",
  title: "Preguntar a la IA",
  close: "Cerrar",
  unavailable: "Preguntar a la IA aún no está disponible para esta empresa.",
  reviewPreparation: "Revisar la preparación"
};
