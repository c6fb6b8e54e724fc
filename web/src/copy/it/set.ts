import type { CopyGroup } from "../en";

export const set: CopyGroup<"set"> = {
  aiMatchingPaused:
    "L’assegnazione con IA ha raggiunto il limite di questo mese. Le richieste vengono assegnate in modo semplice fino al mese prossimo; non si perde nulla.",
  aiMatchingPausedToday:
    "L’assegnazione con IA è in pausa fino a domani: il limite di oggi è stato raggiunto. Nel frattempo le richieste vengono assegnate in modo semplice; non si perde nulla.",
};
