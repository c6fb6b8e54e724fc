import type { CopyTable } from "./en";

const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

const it: CopyTable = {
  core: {
    persistIncomplete: "Il lavoro salvato non viene sovrascritto con dati incompleti.",
    persistVersion:
      "Questo lavoro salvato richiede un’altra versione di Orvanet. È stato conservato; usa la versione dell’app corrispondente o contatta l’assistenza.",
    persistMigrationUnverified: "Non è stato possibile verificare la migrazione dell’account salvato. Riprova.",
    persistLegacyQuarantined:
      "Un vecchio backup dell’area di lavoro è stato conservato a parte perché il suo collegamento all’azienda non può essere verificato. Non è stato caricato. Contatta l’assistenza per recuperarlo.",
    secureUnreadable: "I dati salvati in modo sicuro non sono leggibili. I tuoi dati sono stati conservati.",
    secureVersion: "I dati salvati meno recenti richiedono una versione compatibile di Orvanet. I tuoi dati sono stati conservati.",
    secureTwoCopies:
      "Sono state trovate due copie salvate diverse. Entrambe sono state conservate; contatta l’assistenza prima di continuare.",
    secureUnconfirmed:
      "L’archivio sicuro non ha potuto confermare la copia salvata. I tuoi dati originali sono stati conservati.",
    feedbackDismiss: "Chiudi conferma",
    draftWorkspaceClosed: "L’area delle bozze è stata chiusa.",
    draftWorkspaceChanged: "L’area delle bozze è cambiata.",
    bootSignInFailed: "Non è stato possibile completare l’accesso.",
    bootStorageFailed: "Non è stato possibile aprire l’archivio sicuro.",
    bootTryAgainHint: "Riprova.",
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
    notifyTitleUrgent: "Orvanet · Aggiornamento urgente",
    notifyWaiting: (n) => `${plural(n, "aggiornamento ti aspetta", "aggiornamenti ti aspettano")}. Apri Orvanet per leggere.`,
    notifyArrived: (n) => plural(n, "cosa è arrivata", "cose sono arrivate"),
    notifyCompleted: (n) => plural(n, "cosa che hai inviato è stata completata", "cose che hai inviato sono state completate"),
    notifyReplies: (n) => plural(n, "nuova risposta", "nuove risposte"),
    notifyMentions: (n) => plural(n, "menzione", "menzioni"),
    notifyHanded: (n) => plural(n, "cosa che hai inviato ha cambiato mani", "cose che hai inviato hanno cambiato mani")
  },
  shell: {
    savedUnreadable: "Non è stato possibile leggere il lavoro salvato. È stato conservato.",
    recovered: "Il lavoro salvato è stato recuperato dal backup cifrato. Controlla le tue modifiche più recenti.",
    saveFailed:
      "Questo dispositivo non ha potuto salvare le tue modifiche. Tieni aperto Orvanet mentre riprova.",
    updateReady: "Un aggiornamento è pronto. L’installazione potrebbe chiudere Orvanet. ",
    installUpdate: "Installa aggiornamento",
    preparingUpdate: "Preparazione dell’aggiornamento…",
    installingUpdate: "Installazione dell’aggiornamento. Tieni aperto Orvanet.",
    updateInstalled: "Aggiornamento installato. ",
    restartNow: "Riavvia Orvanet ora",
    productName: "Orvanet",
    openingSavedWork: "Apertura del tuo lavoro salvato…",
    openingStaffConsole: "Apertura della console del personale…",
    tryAgain: "Riprova",
    backToSignIn: "Torna all’accesso",
    dismiss: "Chiudi",
    companyNotOpened: "Non è stato possibile aprire questa azienda.",
    settingsNotRefreshed: "Non è stato possibile aggiornare le impostazioni dell’azienda. Le modifiche richiedono una connessione.",
    emailLinksUnavailable: "Non è possibile aprire i link delle email. Inserisci invece il codice a sei cifre.",
    expiredSignInStuck:
      "Non è stato possibile rimuovere il tuo accesso scaduto dall’archivio sicuro. Sblocca il portachiavi del sistema e riavvia Orvanet per riprovare. Il tuo lavoro è conservato.",
    linkChecking: "Connessione per verificare l’accesso al post collegato…",
    linkUnavailable:
      "Questo post non è disponibile per questo account. Potrebbe essere stato rimosso o il tuo accesso potrebbe essere cambiato.",
    reviewLinkUnavailable:
      "Questo link di revisione non è disponibile per questo account. Accedi alla sua azienda per aprirlo.",
    subjectsMembersOnly: "Gli argomenti sono gestiti dai membri dell’azienda.",
    subjectGoneChoose: "Questo argomento non è più disponibile. Scegli un altro argomento.",
    owns: (owner, subject) => `${owner} è responsabile di ${subject}.`,
    someone: "qualcuno",
    draftGone:
      "Questa bozza non è più disponibile. Chiudi questa finestra e controlla «In attesa» prima di riprovare.",
    trySavingAgain: "Riprova a salvare",
    notMine: "Non è mio",
    senderOnlyChoose: "Solo il mittente può scegliere un argomento per questo elemento non assegnato.",
    subjectGone: "Questo argomento non è più disponibile.",
    moveRequested: (subject) => `Spostamento in ${subject} richiesto. In attesa di conferma.`,
    hiddenOnDevice: "Nascosto su questo dispositivo. Ripristinalo da Archivio → Nascosti.",
    conversationRestored: "Conversazione ripristinata.",
    hidePrefFailed: "Non è stato possibile salvare questa preferenza di visibilità. Riprova.",
    attentionLabel: "Azioni che richiedono attenzione",
    attentionFile: "File",
    reviewItem: "Rivedi elemento",
    showIntroAgain: "Mostra di nuovo l’introduzione",
    requestNewSignIn: "Richiedi una nuova email di accesso in questa applicazione.",
    openingCompany: "Apertura della tua azienda",
    connectToOpen:
      "Connettiti per aprire questa azienda per la prima volta. Il tuo lavoro salvato resta su questo dispositivo.",
    loadingCompany: "Caricamento della tua azienda e dei suoi argomenti…",
    tryConnectionAgain: "Riprova la connessione",
    signOutDevice: "Esci su questo dispositivo",
    signOutFailed: "Non è stato possibile salvare l’uscita. Riprova.",
    accountChanged: "Account cambiato",
    privacyCleanup:
      "La pulizia per la privacy deve terminare prima di cambiare area di lavoro. Riprova tra poco.",
    companySignedOut: "Questa azienda non ha più un accesso attivo su questo dispositivo.",
    slackClaimStart: "Completa il collegamento di ",
    slackClaimEnd: " da Slack: basta un clic.",
    openConnections: "Apri Connessioni",
    peopleIntro: "Gestisci persone, agenti e il loro accesso.",
    setUpCompany: "Configura azienda",
    addPeople: "Aggiungi persone",
    backTo: (place) => `Torna a ${place}`,
    backToSearch: "Torna alla ricerca",
    yourCompany: "La tua azienda",
    thisCompany: "Questa azienda",
    anotherCompany: "Un’altra azienda",
    requestGone: "Questa richiesta non è più disponibile.",
    notificationFailed: "Non è stato possibile mostrare una notifica. Il tuo lavoro è ancora in Orvanet.",
    membersOnly: "Solo i membri dell’azienda possono gestire l’azienda.",
    subjectDraftInvalid: "Usa un nome di argomento di massimo 60 caratteri e da 1 a 100 responsabili.",
    chooseActiveOwners: "Scegli responsabili attivi di questa azienda.",
    subjectExists: "In questo gruppo esiste già un argomento con questo nome.",
    subjectNameTooLong: "Usa un nome di argomento di massimo 60 caratteri.",
    subjectNameUsed: "Questo nome di argomento è già usato in questo gruppo.",
    subjectArchived: "Argomento archiviato. Le sue conversazioni restano leggibili in Archiviati.",
    grantAccessFirst: "Concedi ai collaboratori l’accesso a questo argomento prima di assegnare la responsabilità.",
    grantAccessFallback: "Concedi a questo collaboratore l’accesso all’argomento prima di nominarlo sostituto.",
    authorOnlyCreate: "Solo l’autore può creare un argomento per questo elemento non assegnato.",
    subjectChanged:
      "I dettagli di questo argomento sono cambiati. Sceglilo dall’elenco degli argomenti per rivedere i responsabili attuali.",
    adminsOnlyAccess: "Solo gli amministratori dell’azienda possono modificare l’accesso.",
    adminsOnlyAdmin: "Solo gli amministratori dell’azienda possono cambiare chi è amministratore.",
    frameSignedIn: "Il tuo spazio di lavoro è aperto.",
    frameSignedOut: "Non hai effettuato l’accesso."
  },
  companies: {
    full: (limit) => `Questo dispositivo contiene già ${limit} aziende. Esci prima da una di esse.`,
    vaultFull: "L’archivio sicuro di questo dispositivo non può contenere un’altra azienda. Esci prima da una di esse.",
    backTo: (name) => (name ? `Torna a ${name}` : "Torna alla tua azienda"),
    needsYou: (name) => `C’è bisogno di te in ${name}.`,
    notify: (company, title) => `${company}: ${title}`
  },
  err: {
    generic: "Non ha funzionato. Non è andato perso nulla. Riprova."
  },
  talks: {
    back: "Indietro",
    skip: "Salta",
    close: "Chiudi"
  },
  done: {
    undo: "Fatto."
  },
  askAi: {
    review: "Torna alla revisione",
    title: "Chiedi all’IA",
    close: "Chiudi",
    unavailable: "Chiedi all’IA non è ancora disponibile per questa azienda.",
    reviewPreparation: "Rivedi la preparazione"
  },
  agents: {
    title: "Agenti",
    none: "Nessun agente lavora ancora per questa azienda.",
    offline: "Gli agenti compaiono qui finché Orvanet è connesso."
  },
  items: {
    askAi: "Torna a Chiedi all’IA",
    pinNotSaved: "Questa modifica non è ancora salvata. Riprova a salvare.",
    orderTooLong: "L’ordinamento manuale supporta fino a 500 elementi salvati. Questo spostamento non è stato applicato.",
    orderNotSaved: "Il tuo ordinamento non è ancora salvato.",
    replyNotSent: "Non è stato possibile inviare questa risposta. Il tuo testo e i tuoi file sono ancora qui.",
    editUnsentReply: "Modifica risposta non inviata"
  },
  people: {
    tab: "Persone",
    activeNow: "Attivo ora",
    away: "Assente"
  },
  accounts: {
    signInCanceledCode: "L’accesso è stato annullato. Richiedi un nuovo codice per riprovare.",
    signInCanceled: "L’accesso è stato annullato.",
    signInLinkInvalid: "Questo link di accesso è incompleto o danneggiato. Richiedine uno nuovo.",
    signInOtherAccount: "Su questo dispositivo è aperto un altro account. Esci prima da quell’account per usare questo link di accesso.",
    desktopLinkMismatch: "Questo link di accesso appartiene a un altro accesso. Usa il link dell’email più recente o richiedine uno nuovo.",
    chooseCompany: "Quale azienda vuoi aprire?",
    cancel: "Annulla",
    entryTitle: "Dove vuoi andare?",
    entryOpen: (name: string): string => `Apri ${name}`,
    entryJoin: (name: string): string => `Unisciti a ${name}`,
    entryNone: "Nessuna azienda usa ancora questo indirizzo. Chiedi a un collega di invitarti.",
    desktopHandoffTitle: "Continua nell’app Orvanet",
    desktopHandoffBody: "L’accesso si completa nell’app Orvanet su questo computer.",
    desktopHandoffOpen: "Apri Orvanet",
    desktopHandoffInvalid: "Questo link di accesso è incompleto. Richiedi una nuova email di accesso nell’app Orvanet."
  },
  placement: {
    failed: "Non è andato a buon fine. Non è cambiato nulla. Riprova."
  },
  set: {
    aiMatchingPaused:
      "L’assegnazione con IA ha raggiunto il limite di questo mese. Le richieste vengono assegnate in modo semplice fino al mese prossimo; non si perde nulla.",
    aiMatchingPausedToday:
      "L’assegnazione con IA è in pausa fino a domani: il limite di oggi è stato raggiunto. Nel frattempo le richieste vengono assegnate in modo semplice; non si perde nulla."
  },
  setup: {
    emailCardTitle: "Invita via email"
  },
  subjects: {
    whichSubject: "Di quale argomento si tratta?",
    moveFailed: "Non è stato possibile spostare l’argomento. Riprova.",
    restored: "Ripristinato. È di nuovo sulla mappa.",
    changeNotSaved: "Non è stato possibile salvare questa modifica. Riprova.",
    exportSaved: "Dati salvati in Download / Orvanet. Il contenuto degli allegati non è incluso."
  },
  suggestion: {
    failed: "L’argomento non è stato creato. Non è andato perso nulla. Riprova."
  },
  connect: {
    slackDefaultTeam: "questo workspace Slack",
    loading: "Caricamento della richiesta…",
    missing: "Questa richiesta non esiste o non è più disponibile.",
    signInFirst: "Accedi a Orvanet per rispondere a questa richiesta.",
    signIn: "Accedi",
    asks: (app: string, company: string): string => `${app} chiede di agire per te in ${company}.`,
    explain: "Potrà leggere il tuo lavoro e inviare richieste a tuo nome. Puoi scollegarla in seguito in Collegamenti.",
    allow: (app: string): string => `Consenti a ${app}`,
    deny: "Rifiuta",
    allowed: (app: string): string => `${app} è collegata. Puoi chiudere questa pagina.`,
    denied: "La richiesta è stata rifiutata. Puoi chiudere questa pagina."
  },
  staff: {
    title: "Console del personale",
    signInFirst: "Accedi con il tuo account del personale per aprire la console.",
    signIn: "Accedi",
    unavailable: "La console del personale non è disponibile in questa versione di Orvanet."
  }
};

export default it;
