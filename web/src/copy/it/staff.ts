import type { CopyGroup } from "../en";

export const staff: CopyGroup<"staff"> = {
  title: "Console del personale",
  signInFirst: "Accedi con il tuo account del personale per aprire la console.",
  signIn: "Accedi",
  unavailable: "La console del personale non è disponibile in questa versione di Orvanet.",
};
