import type { CopyGroup } from "../en";

export const set: CopyGroup<"set"> = {
  aiMatchingPaused:
    "La asignación con IA ha alcanzado el límite de este mes. Las solicitudes se asignan de forma básica hasta el mes que viene; no se pierde nada.",
  aiMatchingPausedToday:
    "La asignación con IA está en pausa hasta mañana: se ha alcanzado el límite de hoy. Mientras tanto, las solicitudes se asignan de forma básica; no se pierde nada.",
};
