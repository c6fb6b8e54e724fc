import type { CopyGroup } from "../en";

export const staff: CopyGroup<"staff"> = {
  title: "Mitarbeiterkonsole",
  signInFirst: "Melde dich mit deinem Mitarbeiterkonto an, um die Mitarbeiterkonsole zu öffnen.",
  signIn: "Anmelden",
  unavailable: "Die Mitarbeiterkonsole ist in dieser Version von Orvanet nicht verfügbar.",
};
