import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const map: CopyGroup<"map"> = {
  mapTitle: "Argomenti",
  mapIntro: "Dove vanno le richieste e chi ne è responsabile.",
  filter: "Filtra gli argomenti",
  addSubject: "Aggiungi argomento",
  editOwners: "Modifica responsabili",
  empty: "Ancora nessun argomento",
  emptyBody: "Aggiungi il primo argomento, così le richieste sanno dove andare.",
  emptyMember: "Un amministratore imposta gli argomenti di questa azienda.",
  noMatch: "Nessun argomento corrisponde a questo filtro.",
  tree: "Albero degli argomenti",
  owners: "Responsabili",
  fallback: "Sostituto",
  noOwners: "Ancora nessun responsabile",
  noFallback: "Nessun sostituto",
  openCount: (n: number): string => plural(n, { one: "# aperta", other: "# aperte" }),
  openWork: "Richieste aperte",
  nothingOpen: "Qui non c’è niente di aperto.",
  catchAll: "Argomento generico",
  catchAllHint: "Qui arrivano le richieste che non corrispondono a nessun argomento.",
  pickSubject: "Scegli un argomento a sinistra per vederne i responsabili e le richieste.",
  rename: "Rinomina",
  move: "Sposta",
  moveInto: "Sposta in",
  topLevel: "Livello principale",
  archive: "Archivia",
  archiveTitle: (name: string): string =>
    `Archiviare «${name}»?`,
  checking: "Verifica di cosa tocca l’archiviazione…",
  archiveCounts: (open: number, done: number): string =>
    `${plural(open, { one: "# richiesta aperta", other: "# richieste aperte" })} e ${plural(done, { one: "# richiesta completata", other: "# richieste completate" })}.`,
  archiveInside: (n: number): string =>
    plural(n, { one: "Al suo interno c’è # argomento. Prima spostalo o archivialo.", other: "Al suo interno ci sono # argomenti. Prima spostali o archiviali." }),
  archivePrivate: (n: number): string =>
    plural(n, { one: "# richiesta privata è ancora aperta qui e va completata prima.", other: "# richieste private sono ancora aperte qui e vanno completate prima." }),
  moveOpenTo: "Sposta le richieste aperte in",
  keepOpenHere: "Lasciale qui (leggibili in Archiviati)",
  confirmArchive: "Archivia argomento",
  restore: "Ripristina",
  archived: "Archiviati",
  inviteOwner: "Invita un responsabile",
  email: "Indirizzo e-mail",
  sendInvite: "Invia invito",
  invited: (email: string): string =>
    `Invito inviato a ${email}.`,
  moveUp: (name: string): string =>
    `Sposta ${name} in su`,
  moveDown: (name: string): string =>
    `Sposta ${name} in giù`,
  decisionsTitle: "In attesa della tua decisione",
  placementWants: (person: string, subject: string): string =>
    `${person} vorrebbe essere responsabile di ${subject}`,
  placementNew: (person: string, subject: string): string =>
    `${person} propone un nuovo argomento: ${subject}`,
  accept: "Accetta",
  coOwn: "Corresponsabile",
  decline: "Rifiuta",
  splitLead: (subject: string): string =>
    `${subject} raccoglie tipi di lavoro diversi. Dividilo in:`,
  createAll: "Crea tutti",
  createOne: (name: string): string =>
    `Crea ${name}`,
  dismiss: "Ignora",
  offline: "Le modifiche alla mappa richiedono una connessione.",
  subjectName: "Nome dell’argomento",
  owner: "Responsabile",
  nobodyYet: "Ancora nessuno",
  inside: "Dentro",
  create: "Crea argomento",
  save: "Salva",
  cancel: "Annulla",
  close: "Chiudi",
  chooseWhere: "Scegli dove va questa richiesta",
  searching: "Ricerca dell’argomento giusto…",
  chooseThis: (name: string): string =>
    `Invia a ${name}`,
  suggested: (name: string): string =>
    `Nuovo argomento suggerito: ${name}`,
  createSuggested: "Crealo e invia lì la richiesta",
  pickAnother: "Scegline un altro",
  editorTitle: "Responsabili",
  editorIntro: "Scegli chi è responsabile di ogni argomento, chi lo sostituisce e quando arrivano le novità.",
  done: "Fatto",
  addOwner: "Aggiungi responsabile",
  removeOwner: (name: string): string =>
    `Rimuovi ${name}`,
  primary: "Principale",
  saveOwners: "Salva responsabili",
  ownersSaved: "Responsabili salvati.",
  offer: (name: string): string =>
    `${name} completa spesso lavoro qui.`,
  makeOwner: (name: string): string =>
    `Rendi ${name} responsabile`,
  cadence: "Consegna",
  cadenceCompany: "Agli orari dell’azienda",
  cadenceHourly: "Ogni ora",
  cadenceDaily: "Una volta al giorno",
  makeCatchAll: "Argomento generico per le richieste che non corrispondono a niente",
  contextTitle: "Nel contesto",
  sentBy: (name: string): string =>
    `Inviata da ${name}`,
  notRouted: "Non ancora in un argomento",
  chooseSubject: "Scegli un argomento",
  siblings: "Argomenti vicini",
  placementLine: (n: number): string =>
    plural(n, { one: "Una persona nuova attende la tua decisione su dove inserirsi.", other: "# persone nuove attendono la tua decisione su dove inserirsi." }),
  openMap: "Vedi sulla mappa",
  setupTitle: "Configura l’azienda",
  setupIntro: "Descrivi di cosa si occupa l’azienda e Orvanet suggerisce gli argomenti. Puoi cambiarli quando vuoi sulla mappa.",
  setupDescribe: "Di cosa si occupa l’azienda?",
  setupPlaceholder: "Vendite, assistenza clienti, fatture e assunzioni",
  setupSuggest: "Suggerisci argomenti",
  setupSuggesting: "Suggerimento in corso…",
  setupSuggestions: "Argomenti suggeriti",
  setupNone: "Non è stato possibile ricavare argomenti. Prova a elencarli, separati da virgole.",
  setupAdd: "Aggiungi gli argomenti scelti",
  setupAdded: (n: number): string => plural(n, { one: "Aggiunto # argomento alla mappa.", other: "Aggiunti # argomenti alla mappa." }),
  setupExists: "Già sulla mappa",
  sentByYou: "Inviata da te"
};
