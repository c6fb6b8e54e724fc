import type { CopyGroup } from "../en";

export const staff: CopyGroup<"staff"> = {
  title: "Medewerkersconsole",
  signInFirst: "Log in met je medewerkersaccount om de medewerkersconsole te openen.",
  signIn: "Inloggen",
  unavailable: "De medewerkersconsole is niet beschikbaar in deze versie van Orvanet.",
};
