import type { CopyGroup } from "../en";

export const company: CopyGroup<"company"> = {
  mapNotRefreshed:
    "Gespeichert. Die Themenkarte konnte noch nicht aktualisiert werden; das geschieht bei der nächsten Synchronisierung.",
  createdAsRecorded: (name: string): string => `Angelegt als „${name}“, dem Namen deines ersten Versuchs.`,
  adminsOnlyRemove: "Nur Firmenadmins können Personen entfernen.",
  settingsNotLoaded: "Die Firmeneinstellungen werden noch geladen. Versuche es gleich noch einmal.",
  downloadFailed:
    "Die Datei konnte nicht unter Downloads / Orvanet gespeichert werden. Prüfe den Ordner und versuche es erneut.",
  emailsInvalid: (list: string): string => `Prüfe diese Adressen: ${list}`,
  emailsNone: "Gib mindestens eine E-Mail-Adresse ein.",
};
