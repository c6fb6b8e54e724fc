import type { CopyGroup } from "../en";

export const company: CopyGroup<"company"> = {
  mapNotRefreshed: "Sparat. Företagskartan kunde inte uppdateras än; den kommer ikapp vid nästa synkronisering.",
  createdAsRecorded: (name: string): string => `Skapat som ”${name}”, namnet från ditt första försök.`,
  adminsOnlyRemove: "Bara företagets administratörer kan ta bort personer.",
  settingsNotLoaded: "Företagets inställningar läses fortfarande in. Försök igen om en stund.",
  downloadFailed: "Filen kunde inte sparas i Hämtade filer / Orvanet. Kontrollera mappen och försök igen.",
  emailsInvalid: (list: string): string => `Kontrollera de här adresserna: ${list}`,
  emailsNone: "Skriv minst en e-postadress.",
};
