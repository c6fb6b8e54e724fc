import type { CopyGroup } from "../en";

export const set: CopyGroup<"set"> = {
  aiMatchingPaused:
    "L’attribution par IA a atteint la limite de ce mois. Les demandes sont attribuées de façon simple jusqu’au mois prochain ; rien n’est perdu.",
  aiMatchingPausedToday:
    "L’attribution par IA est en pause jusqu’à demain : la limite du jour est atteinte. Les demandes sont attribuées de façon simple en attendant ; rien n’est perdu.",
};
