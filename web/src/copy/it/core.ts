import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const core: CopyGroup<"core"> = {
  persistIncomplete: "Il lavoro salvato non viene sovrascritto con dati incompleti.",
  persistVersion:
    "Questo lavoro salvato richiede un’altra versione di Orvanet. È stato conservato; usa la versione dell’app corrispondente o contatta l’assistenza.",
  persistMigrationUnverified: "Non è stato possibile verificare la migrazione dell’account salvato. Riprova.",
  persistLegacyQuarantined:
    "Un vecchio backup dell’area di lavoro è stato conservato a parte perché il suo collegamento all’azienda non può essere verificato. Non è stato caricato. Contatta l’assistenza per recuperarlo.",
  secureUnreadable: "I dati salvati in modo sicuro non sono leggibili. I tuoi dati sono stati conservati.",
  secureVersion:
    "I dati salvati meno recenti richiedono una versione compatibile di Orvanet. I tuoi dati sono stati conservati.",
  secureTwoCopies:
    "Sono state trovate due copie salvate diverse. Entrambe sono state conservate; contatta l’assistenza prima di continuare.",
  secureUnconfirmed:
    "L’archivio sicuro non ha potuto confermare la copia salvata. I tuoi dati originali sono stati conservati.",
  feedbackDismiss: "Chiudi conferma",
  saving: "Salvataggio…",
  savedHere: "Salvato su questo dispositivo",
  draftWorkspaceClosed: "L’area delle bozze è stata chiusa.",
  draftWorkspaceChanged: "L’area delle bozze è cambiata.",
  bootSignInFailed: "Non è stato possibile completare l’accesso.",
  bootStorageFailed: "Non è stato possibile aprire l’archivio sicuro.",
  bootTryAgainHint: "Riprova.",
  keyringUnlockToSignIn: "Sblocca il tuo portachiavi (Secret Service) per accedere.",
  keyringUnlockStore:
    "Sblocca il tuo portachiavi (Secret Service) per aprire Orvanet. I file esistenti sono stati conservati.",
  keyringUnavailable: "Il tuo portachiavi (Secret Service) non è disponibile.",
  keyringNoDefault:
    "Il tuo portachiavi (Secret Service) non ha una raccolta predefinita in cui tenere la chiave di Orvanet. Creane una nel gestore del portachiavi, ad esempio «Password e chiavi», oppure esponi un database nelle impostazioni Secret Service di KeePassXC, poi riprova.",
  bootPreserved: "Il tuo lavoro salvato è stato conservato.",
  updateWorkChanged:
    "Il tuo lavoro è cambiato durante la preparazione dell’aggiornamento. Riprova quando hai finito di modificare.",
  updateInstallFailed: "Non è stato possibile installare l’aggiornamento. Il tuo lavoro è stato mantenuto.",
  draftOtherAccount: "Questa bozza appartiene a un altro account.",
  noAccess: "Non hai più accesso a questo elemento.",
  replyNotSaved: "Questa risposta non è salvata su questo dispositivo. Tieni aperto Orvanet e riprova.",
  secureStorageFailed: "L’archivio sicuro degli accessi non ha potuto confermare questa modifica. Riprova.",
  secureSessionUnavailable: "L’archivio sicuro degli accessi è disponibile solo nell’app Orvanet.",
  signInExpiredCode: "Questo accesso è scaduto. Richiedi un nuovo codice.",
  uploadFailedShort: "Il file non è stato caricato.",
  photoSaveFailed: "Non è stato possibile salvare la tua foto. Riprova.",
  logoSaveFailed: "Non è stato possibile salvare il logo dell’azienda. Riprova.",
  actionNotSaved: "Questa azione non è salvata su questo dispositivo. Tieni aperto Orvanet e riprova.",
  actionIncomplete: "Questa azione salvata è incompleta. Controlla l’elemento e riprova.",
  itemChanged: "Questo elemento è cambiato. Controllalo prima di riprovare.",
  signInExpiredWork: "Il tuo accesso è scaduto. Il lavoro non inviato è salvato su questo dispositivo.",
  notifyTitle: "Orvanet",
  notifyTitleUrgent: "Orvanet · Urgente",
  notifyWaiting: (n) =>
    plural(n, {
      one: "# novità ti aspetta. Apri Orvanet per leggerla.",
      other: "# novità ti aspettano. Apri Orvanet per leggerle.",
    }),
  notifyArrived: (n) => plural(n, { one: "È arrivato # nuovo elemento", other: "Sono arrivati # nuovi elementi" }),
  notifyCompleted: (n) =>
    plural(n, {
      one: "# richiesta che hai inviato è stata completata",
      other: "# richieste che hai inviato sono state completate",
    }),
  notifyReplies: (n) => plural(n, { one: "# nuova risposta", other: "# nuove risposte" }),
  notifyMentions: (n) => plural(n, { one: "# menzione", other: "# menzioni" }),
  notifyHanded: (n) =>
    plural(n, {
      one: "# richiesta che hai inviato ha cambiato responsabile",
      other: "# richieste che hai inviato hanno cambiato responsabile",
    }),
  attachmentTooLarge:
    "Questo file è troppo grande per essere conservato su questo dispositivo fino all’invio. Non è stato allegato nulla.",
  recordFull:
    "Il tuo lavoro salvato ha raggiunto il limite di dimensione di questo dispositivo, quindi le ultime modifiche non sono state salvate. Ciò che era salvato prima resta invariato; tieni aperto Orvanet e rimuovi gli allegati non ancora inviati per fare spazio.",
  updateNotHandedOver:
    "L’aggiornamento non è stato installato. Riprova oppure aggiorna Orvanet con il tuo gestore di pacchetti. Il tuo lavoro è stato mantenuto.",
};
