import type { CopyGroup } from "../en";

export const accounts: CopyGroup<"accounts"> = {
  signInCanceledCode: "L’accesso è stato annullato. Richiedi un nuovo codice per riprovare.",
  signInCanceled: "L’accesso è stato annullato.",
  signInLinkInvalid: "Questo link di accesso è incompleto o danneggiato. Richiedine uno nuovo.",
  signInOtherAccount:
    "Su questo dispositivo è aperto un altro account. Esci prima da quell’account per usare questo link di accesso.",
  desktopLinkMismatch:
    "Questo link di accesso appartiene a un altro accesso. Usa il link dell’email più recente o richiedine uno nuovo.",
  chooseCompany: "Quale azienda vuoi aprire?",
  cancel: "Annulla",
  entryTitle: "Dove vuoi andare?",
  entryOpen: (name: string): string => `Apri ${name}`,
  entryJoin: (name: string): string => `Unisciti a ${name}`,
  entryNone: "Nessuna azienda usa ancora questo indirizzo. Chiedi a un collega di invitarti.",
  desktopHandoffTitle: "Continua nell’app Orvanet",
  desktopHandoffBody: "L’accesso si completa nell’app Orvanet su questo computer.",
  desktopHandoffOpen: "Apri Orvanet",
  desktopHandoffInvalid: "Questo link di accesso è incompleto. Richiedi una nuova email di accesso nell’app Orvanet.",
};
