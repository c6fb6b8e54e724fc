import type { CopyGroup } from "../en";

export const company: CopyGroup<"company"> = {
  mapNotRefreshed: "Zapisano. Nie udało się jeszcze odświeżyć mapy firmy; nadrobi to przy następnej synchronizacji.",
  createdAsRecorded: (name: string): string => `Utworzono jako „${name}”, pod nazwą z pierwszej próby.`,
  adminsOnlyRemove: "Tylko administratorzy firmy mogą usuwać osoby.",
  settingsNotLoaded: "Ustawienia firmy jeszcze się wczytują. Spróbuj ponownie za chwilę.",
  downloadFailed: "Nie udało się zapisać pliku w Pobrane / Orvanet. Sprawdź folder i spróbuj ponownie.",
  emailsInvalid: (list: string): string => `Sprawdź te adresy: ${list}`,
  emailsNone: "Wpisz co najmniej jeden adres e-mail.",
};
