import type { CopyGroup } from "../en";

export const staff: CopyGroup<"staff"> = {
  title: "Konsola personelu",
  signInFirst: "Zaloguj się kontem personelu, aby otworzyć konsolę.",
  signIn: "Zaloguj się",
  unavailable: "Konsola personelu nie jest dostępna w tej wersji Orvanet.",
};
