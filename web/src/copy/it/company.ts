import type { CopyGroup } from "../en";

export const company: CopyGroup<"company"> = {
  mapNotRefreshed:
    "Salvato. Non è stato ancora possibile aggiornare la mappa dell’azienda; si aggiornerà con la prossima sincronizzazione.",
  createdAsRecorded: (name: string): string => `Creato come «${name}», il nome del tuo primo tentativo.`,
  adminsOnlyRemove: "Solo gli amministratori dell’azienda possono rimuovere persone.",
  settingsNotLoaded: "Le impostazioni dell’azienda sono ancora in caricamento. Riprova tra un momento.",
  downloadFailed: "Non è stato possibile salvare il file in Download / Orvanet. Controlla la cartella e riprova.",
  emailsInvalid: (list: string): string => `Controlla questi indirizzi: ${list}`,
  emailsNone: "Inserisci almeno un indirizzo e-mail.",
};
