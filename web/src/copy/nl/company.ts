import type { CopyGroup } from "../en";

export const company: CopyGroup<"company"> = {
  mapNotRefreshed:
    "Opgeslagen. De bedrijfskaart kon nog niet worden vernieuwd; dat gebeurt bij de volgende synchronisatie.",
  createdAsRecorded: (name: string): string => `Aangemaakt als ‘${name}’, de naam van je eerste poging.`,
  adminsOnlyRemove: "Alleen beheerders van het bedrijf kunnen mensen verwijderen.",
  settingsNotLoaded: "De bedrijfsinstellingen worden nog geladen. Probeer het zo opnieuw.",
  downloadFailed:
    "Het bestand kon niet worden opgeslagen in Downloads / Orvanet. Controleer de map en probeer het opnieuw.",
  emailsInvalid: (list: string): string => `Controleer deze adressen: ${list}`,
  emailsNone: "Vul minstens één e-mailadres in.",
};
