import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const team: CopyGroup<"team"> = {
  inviteCardBody: "I colleghi ricevono un’e-mail con un link per unirsi. Scegli cosa possono vedere e di quali argomenti sono responsabili.",
  peopleSearch: "Cerca persone",
  peopleCount: (n: number): string => plural(n, { one: "# persona", other: "# persone" }),
  peopleEmpty: "Ancora nessuno qui",
  peopleEmptyBody: "Invita i tuoi colleghi perché le richieste li raggiungano.",
  peopleNoMatch: "Nessuno corrisponde a questa ricerca.",
  inviteTitle: "Invita persone",
  inviteEmails: "Indirizzi e-mail",
  inviteEmailsHint: "Uno per riga, o separati da virgole.",
  accessKind: "Accesso",
  member: "Membro",
  memberHint: "Vede tutta l’azienda.",
  collaborator: "Collaboratore esterno",
  collaboratorHint: "Vede solo gli argomenti che scegli.",
  canSee: "Argomenti visibili",
  willOwn: "Argomenti di cui sarà responsabile",
  sendInvites: "Invia inviti",
  sending: "Invio…",
  invitedCount: (n: number): string =>
    n === 0 ? "Sono già tutti nell’azienda." : plural(n, { one: "Invitata # persona.", other: "Invitate # persone." }),
  adminBadge: "Admin",
  invitedBadge: "Invitato",
  removedBadge: "Rimosso",
  you: "tu",
  personActions: (name: string): string =>
    `Azioni per ${name}`,
  makeAdmin: "Rendi amministratore",
  unmakeAdmin: "Togli i diritti di amministratore",
  changeAccess: "Cambia accesso",
  removePerson: "Rimuovi dall’azienda",
  removeTitle: (name: string): string =>
    `Rimuovere ${name} dall’azienda?`,
  removeBody: "Gli accessi terminano subito. Le richieste aperte passano agli altri responsabili dei suoi argomenti.",
  confirmRemove: "Rimuovi",
  accessTitle: (name: string): string =>
    `Accesso di ${name}`,
  saveAccess: "Salva accesso",
  chooseSubjects: "Scegli almeno un argomento.",
  joinTitle: "Link di adesione",
  joinBody: (company: string): string =>
    `I colleghi che aprono questo link possono chiedere di unirsi a ${company}.`,
  joinNone: "Non c’è ancora un link di adesione.",
  joinCreate: "Crea link di adesione",
  joinRenew: "Crea un nuovo link",
  joinCopy: "Copia link",
  joinCopied: "Link copiato.",
  joinFailed: "Non è stato possibile caricare il link di adesione. Controlla la connessione e riprova.",
  joinAskAdmin: "Chiedi a un amministratore di creare un link di adesione."
};
