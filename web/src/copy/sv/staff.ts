import type { CopyGroup } from "../en";

export const staff: CopyGroup<"staff"> = {
  title: "Personalkonsol",
  signInFirst: "Logga in med ditt personalkonto för att öppna personalkonsolen.",
  signIn: "Logga in",
  unavailable: "Personalkonsolen är inte tillgänglig i den här versionen av Orvanet.",
};
