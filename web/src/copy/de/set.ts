import type { CopyGroup } from "../en";

export const set: CopyGroup<"set"> = {
  aiMatchingPaused:
    "Die KI-Zuordnung hat das Limit dieses Monats erreicht. Anfragen werden bis zum nächsten Monat auf einfache Weise zugeordnet; nichts geht verloren.",
  aiMatchingPausedToday:
    "Die KI-Zuordnung ist bis morgen pausiert: Das heutige Limit ist erreicht. Anfragen werden so lange auf einfache Weise zugeordnet; nichts geht verloren.",
};
