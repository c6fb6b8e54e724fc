import type { CopyTable } from "./en";

const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

const de: CopyTable = {
  core: {
    persistIncomplete: "Gespeicherte Arbeit wird nicht mit unvollständigen Daten überschrieben.",
    persistVersion:
      "Diese gespeicherte Arbeit braucht eine andere Version von Orvanet. Sie wurde aufbewahrt; verwende die passende App-Version oder wende dich an den Support.",
    persistMigrationUnverified: "Die Übernahme des gespeicherten Kontos konnte nicht bestätigt werden. Bitte versuche es erneut.",
    persistLegacyQuarantined:
      "Eine ältere Arbeitsbereich-Sicherung wurde getrennt aufbewahrt, weil ihre Firmenverbindung nicht bestätigt werden kann. Sie wurde nicht hochgeladen. Wende dich an den Support, um sie wiederherzustellen.",
    secureUnreadable: "Die sicher gespeicherten Daten sind nicht lesbar. Deine Daten wurden aufbewahrt.",
    secureVersion: "Ältere gespeicherte Daten brauchen eine passende Orvanet-Version. Deine Daten wurden aufbewahrt.",
    secureTwoCopies:
      "Es wurden zwei verschiedene gespeicherte Kopien gefunden. Beide wurden aufbewahrt; wende dich an den Support, bevor du weitermachst.",
    secureUnconfirmed:
      "Der sichere Speicher konnte die gespeicherte Kopie nicht bestätigen. Deine ursprünglichen Daten wurden aufbewahrt.",
    feedbackDismiss: "Bestätigung schließen",
    draftWorkspaceClosed: "Der Entwurfsbereich wurde geschlossen.",
    draftWorkspaceChanged: "Der Entwurfsbereich hat sich geändert.",
    bootSignInFailed: "Die Anmeldung konnte nicht abgeschlossen werden.",
    bootStorageFailed: "Der sichere Speicher konnte nicht geöffnet werden.",
    bootTryAgainHint: "Bitte versuche es erneut.",
    bootPreserved: "Deine gespeicherte Arbeit wurde aufbewahrt.",
    updateWorkChanged:
      "Deine Arbeit hat sich geändert, während das Update vorbereitet wurde. Versuche es erneut, wenn du mit dem Bearbeiten fertig bist.",
    updateInstallFailed: "Das Update konnte nicht installiert werden. Deine Arbeit wurde behalten.",
    draftOtherAccount: "Dieser Entwurf gehört zu einem anderen Konto.",
    noAccess: "Du hast keinen Zugriff mehr auf diesen Eintrag.",
    replyNotSaved: "Diese Antwort ist auf diesem Gerät nicht gespeichert. Lass Orvanet geöffnet und versuche es erneut.",
    secureStorageFailed: "Der sichere Anmeldespeicher konnte diese Änderung nicht bestätigen. Versuche es erneut.",
    secureSessionUnavailable: "Der sichere Anmeldespeicher ist nur in der Orvanet-App verfügbar.",
    signInExpiredCode: "Diese Anmeldung ist abgelaufen. Fordere einen neuen Code an.",
    uploadFailedShort: "Diese Datei wurde nicht hochgeladen.",
    photoSaveFailed: "Dein Foto konnte nicht gespeichert werden. Versuche es erneut.",
    logoSaveFailed: "Das Firmenlogo konnte nicht gespeichert werden. Versuche es erneut.",
    actionNotSaved: "Diese Aktion ist auf diesem Gerät nicht gespeichert. Lass Orvanet geöffnet und versuche es erneut.",
    actionIncomplete: "Diese gespeicherte Aktion ist unvollständig. Bitte prüfe den Eintrag und versuche es erneut.",
    itemChanged: "Dieser Eintrag hat sich geändert. Bitte prüfe ihn, bevor du es erneut versuchst.",
    signInExpiredWork: "Deine Anmeldung ist abgelaufen. Deine nicht gesendete Arbeit ist auf diesem Gerät gespeichert.",
    notifyTitle: "Orvanet",
    notifyTitleUrgent: "Orvanet · Dringendes Update",
    notifyWaiting: (n) => `${plural(n, "Update wartet", "Updates warten")}. Zum Lesen Orvanet öffnen.`,
    notifyArrived: (n) => plural(n, "Sache ist eingetroffen", "Sachen sind eingetroffen"),
    notifyCompleted: (n) => plural(n, "Sache, die du gesendet hast, wurde erledigt", "Sachen, die du gesendet hast, wurden erledigt"),
    notifyReplies: (n) => plural(n, "neue Antwort", "neue Antworten"),
    notifyMentions: (n) => plural(n, "Erwähnung", "Erwähnungen"),
    notifyHanded: (n) =>
      plural(n, "Sache, die du gesendet hast, hat den Besitzer gewechselt", "Sachen, die du gesendet hast, haben den Besitzer gewechselt")
  },
  shell: {
    savedUnreadable: "Gespeicherte Arbeit konnte nicht gelesen werden. Sie wurde aufbewahrt.",
    recovered:
      "Gespeicherte Arbeit wurde aus der verschlüsselten Sicherung wiederhergestellt. Prüfe deine letzten Änderungen.",
    saveFailed:
      "Dieses Gerät konnte deine Änderungen nicht speichern. Lass Orvanet geöffnet, während es erneut versucht wird.",
    updateReady: "Ein Update ist bereit. Die Installation kann Orvanet schließen. ",
    installUpdate: "Update installieren",
    preparingUpdate: "Update wird vorbereitet…",
    installingUpdate: "Update wird installiert. Bitte lass Orvanet geöffnet.",
    updateInstalled: "Update installiert. ",
    restartNow: "Orvanet jetzt neu starten",
    productName: "Orvanet",
    openingSavedWork: "Deine gespeicherte Arbeit wird geöffnet…",
    openingStaffConsole: "Mitarbeiterkonsole wird geöffnet…",
    tryAgain: "Erneut versuchen",
    backToSignIn: "Zurück zur Anmeldung",
    dismiss: "Schließen",
    companyNotOpened: "Diese Firma konnte nicht geöffnet werden.",
    settingsNotRefreshed: "Die Firmeneinstellungen konnten nicht aktualisiert werden. Änderungen brauchen eine Verbindung.",
    emailLinksUnavailable: "E-Mail-Links können nicht geöffnet werden. Gib stattdessen den sechsstelligen Code ein.",
    expiredSignInStuck:
      "Deine abgelaufene Anmeldung konnte nicht aus dem sicheren Speicher entfernt werden. Entsperre den Schlüsselbund deines Systems und starte Orvanet neu, um es erneut zu versuchen. Deine Arbeit bleibt erhalten.",
    linkChecking: "Verbindung wird hergestellt, um den Zugriff auf den verlinkten Beitrag zu prüfen…",
    linkUnavailable:
      "Dieser Beitrag ist für dieses Konto nicht verfügbar. Er wurde vielleicht entfernt, oder dein Zugriff hat sich geändert.",
    reviewLinkUnavailable:
      "Dieser Prüflink ist für dieses Konto nicht verfügbar. Melde dich bei seiner Firma an, um ihn zu öffnen.",
    subjectsMembersOnly: "Themen werden von Firmenmitgliedern verwaltet.",
    subjectGoneChoose: "Dieses Thema ist nicht mehr verfügbar. Wähle ein anderes Thema.",
    owns: (owner, subject) => `${owner} ist zuständig für ${subject}.`,
    someone: "jemand",
    draftGone:
      "Dieser Entwurf ist nicht mehr verfügbar. Schließe dieses Fenster und sieh unter „Wartend“ nach, bevor du es erneut versuchst.",
    trySavingAgain: "Erneut speichern",
    notMine: "Nicht meins",
    senderOnlyChoose: "Nur der Absender kann ein Thema für diesen nicht zugeordneten Eintrag wählen.",
    subjectGone: "Dieses Thema ist nicht mehr verfügbar.",
    moveRequested: (subject) => `Verschieben nach ${subject} angefragt. Warte auf Bestätigung.`,
    hiddenOnDevice: "Auf diesem Gerät ausgeblendet. Stelle es unter Archiv → Ausgeblendet wieder her.",
    conversationRestored: "Unterhaltung wiederhergestellt.",
    hidePrefFailed: "Diese Sichtbarkeitseinstellung konnte nicht gespeichert werden. Versuche es erneut.",
    attentionLabel: "Aktionen, die Aufmerksamkeit brauchen",
    attentionFile: "Datei",
    reviewItem: "Eintrag prüfen",
    showIntroAgain: "Einführung erneut zeigen",
    requestNewSignIn: "Fordere in dieser Anwendung eine neue Anmelde-E-Mail an.",
    openingCompany: "Deine Firma wird geöffnet",
    connectToOpen:
      "Stelle eine Verbindung her, um diese Firma zum ersten Mal zu öffnen. Deine gespeicherte Arbeit bleibt auf diesem Gerät.",
    loadingCompany: "Deine Firma und ihre Themen werden geladen…",
    tryConnectionAgain: "Verbindung erneut versuchen",
    signOutDevice: "Auf diesem Gerät abmelden",
    signOutFailed: "Die Abmeldung konnte nicht gespeichert werden. Versuche es erneut.",
    accountChanged: "Konto geändert",
    privacyCleanup:
      "Die Datenschutzbereinigung muss abgeschlossen sein, bevor du den Arbeitsbereich wechselst. Bitte versuche es gleich noch einmal.",
    companySignedOut: "Diese Firma ist auf diesem Gerät nicht mehr angemeldet.",
    slackClaimStart: "Verbinde ",
    slackClaimEnd: " aus Slack fertig – nur ein Klick.",
    openConnections: "Verbindungen öffnen",
    peopleIntro: "Verwalte Personen, Agenten und ihren Zugriff.",
    setUpCompany: "Firma einrichten",
    addPeople: "Personen hinzufügen",
    backTo: (place) => `Zurück zu ${place}`,
    backToSearch: "Zurück zur Suche",
    yourCompany: "Deine Firma",
    thisCompany: "Diese Firma",
    anotherCompany: "Eine andere Firma",
    requestGone: "Diese Anfrage ist nicht mehr verfügbar.",
    notificationFailed: "Eine Benachrichtigung konnte nicht angezeigt werden. Deine Arbeit ist weiterhin in Orvanet.",
    membersOnly: "Nur Firmenmitglieder können die Firma verwalten.",
    subjectDraftInvalid: "Verwende einen Themennamen mit bis zu 60 Zeichen und zwischen 1 und 100 Verantwortlichen.",
    chooseActiveOwners: "Wähle aktive Verantwortliche aus dieser Firma.",
    subjectExists: "In dieser Gruppe gibt es bereits ein Thema mit diesem Namen.",
    subjectNameTooLong: "Verwende einen Themennamen mit bis zu 60 Zeichen.",
    subjectNameUsed: "Dieser Themenname wird in dieser Gruppe bereits verwendet.",
    subjectArchived: "Thema archiviert. Seine Unterhaltungen bleiben unter „Archiviert“ lesbar.",
    grantAccessFirst: "Gib Mitwirkenden Zugriff auf dieses Thema, bevor du ihnen die Verantwortung überträgst.",
    grantAccessFallback: "Gib dieser mitwirkenden Person Zugriff auf das Thema, bevor du sie als Vertretung festlegst.",
    authorOnlyCreate: "Nur der Verfasser kann ein Thema für diesen nicht zugeordneten Eintrag anlegen.",
    subjectChanged:
      "Die Angaben dieses Themas haben sich geändert. Wähle es in der Themenliste aus, um die aktuellen Verantwortlichen zu prüfen.",
    adminsOnlyAccess: "Nur Firmenadministratoren können den Zugriff ändern.",
    adminsOnlyAdmin: "Nur Firmenadministratoren können ändern, wer Administrator ist.",
    frameSignedIn: "Dein Arbeitsbereich ist geöffnet.",
    frameSignedOut: "Du bist nicht angemeldet."
  },
  companies: {
    full: (limit) => `Dieses Gerät enthält bereits ${limit} Firmen. Melde dich zuerst von einer ab.`,
    vaultFull: "Der sichere Speicher dieses Geräts kann keine weitere Firma aufnehmen. Melde dich zuerst von einer ab.",
    backTo: (name) => (name ? `Zurück zu ${name}` : "Zurück zu deiner Firma"),
    needsYou: (name) => `In ${name} wirst du gebraucht.`,
    notify: (company, title) => `${company}: ${title}`
  },
  err: {
    generic: "Das hat nicht geklappt. Nichts ist verloren. Versuche es erneut."
  },
  talks: {
    back: "Zurück",
    skip: "Überspringen",
    close: "Schließen"
  },
  done: {
    undo: "Erledigt."
  },
  askAi: {
    review: "Zurück zur Prüfung",
    title: "KI fragen",
    close: "Schließen",
    unavailable: "„KI fragen“ ist für diese Firma noch nicht verfügbar.",
    reviewPreparation: "Vorbereitung prüfen"
  },
  agents: {
    title: "Agenten",
    none: "Für diese Firma arbeiten noch keine Agenten.",
    offline: "Agenten werden hier angezeigt, solange Orvanet verbunden ist."
  },
  items: {
    askAi: "Zurück zu KI fragen",
    pinNotSaved: "Diese Änderung ist noch nicht gespeichert. Versuche erneut zu speichern.",
    orderTooLong: "Die manuelle Reihenfolge unterstützt bis zu 500 gespeicherte Einträge. Diese Verschiebung wurde nicht übernommen.",
    orderNotSaved: "Deine Reihenfolge ist noch nicht gespeichert.",
    replyNotSent: "Diese Antwort konnte nicht gesendet werden. Dein Text und deine Dateien sind noch da.",
    editUnsentReply: "Nicht gesendete Antwort bearbeiten"
  },
  people: {
    tab: "Personen",
    activeNow: "Jetzt aktiv",
    away: "Abwesend"
  },
  accounts: {
    signInCanceledCode: "Die Anmeldung wurde abgebrochen. Fordere einen neuen Code an, um es erneut zu versuchen.",
    signInCanceled: "Die Anmeldung wurde abgebrochen.",
    signInLinkInvalid: "Dieser Anmeldelink ist unvollständig oder beschädigt. Fordere einen neuen an.",
    signInOtherAccount: "Auf diesem Gerät ist ein anderes Konto geöffnet. Melde dich zuerst davon ab, um diesen Anmeldelink zu verwenden.",
    desktopLinkMismatch: "Dieser Anmeldelink gehört zu einer anderen Anmeldung. Verwende den Link aus der neuesten E-Mail oder fordere einen neuen an.",
    chooseCompany: "Welche Firma möchtest du öffnen?",
    cancel: "Abbrechen",
    entryTitle: "Wohin möchtest du?",
    entryOpen: (name: string): string => `${name} öffnen`,
    entryJoin: (name: string): string => `${name} beitreten`,
    entryNone: "Noch keine Firma verwendet diese Adresse. Bitte jemanden aus deinem Team, dich einzuladen.",
    desktopHandoffTitle: "In der Orvanet-App fortfahren",
    desktopHandoffBody: "Deine Anmeldung wird in der Orvanet-App auf diesem Computer abgeschlossen.",
    desktopHandoffOpen: "Orvanet öffnen",
    desktopHandoffInvalid: "Dieser Anmeldelink ist unvollständig. Fordere in der Orvanet-App eine neue Anmelde-E-Mail an."
  },
  placement: {
    failed: "Das hat nicht geklappt. Nichts wurde geändert. Versuche es erneut."
  },
  set: {
    aiMatchingPaused:
      "Die KI-Zuordnung hat das Limit dieses Monats erreicht. Anfragen werden bis zum nächsten Monat auf einfache Weise zugeordnet; nichts geht verloren.",
    aiMatchingPausedToday:
      "Die KI-Zuordnung ist bis morgen pausiert: Das heutige Limit ist erreicht. Anfragen werden so lange auf einfache Weise zugeordnet; nichts geht verloren."
  },
  setup: {
    emailCardTitle: "Per E-Mail einladen"
  },
  subjects: {
    whichSubject: "Um welches Thema geht es?",
    moveFailed: "Das Thema konnte nicht verschoben werden. Versuche es erneut.",
    restored: "Wiederhergestellt. Es ist wieder auf der Karte.",
    changeNotSaved: "Diese Änderung konnte nicht gespeichert werden. Versuche es erneut.",
    exportSaved: "Datensätze unter Downloads / Orvanet gespeichert. Inhalte von Anhängen sind nicht enthalten."
  },
  suggestion: {
    failed: "Das Thema wurde nicht angelegt. Nichts ist verloren. Versuche es erneut."
  },
  connect: {
    slackDefaultTeam: "deinen Slack-Workspace",
    loading: "Die Anfrage wird geladen…",
    missing: "Diese Anfrage fehlt oder ist nicht mehr verfügbar.",
    signInFirst: "Melde dich bei Orvanet an, um diese Anfrage zu beantworten.",
    signIn: "Anmelden",
    asks: (app: string, company: string): string => `${app} möchte in ${company} für dich handeln.`,
    explain: "Die App kann deine Arbeit lesen und in deinem Namen Anfragen senden. Du kannst sie später unter Verbindungen trennen.",
    allow: (app: string): string => `${app} erlauben`,
    deny: "Ablehnen",
    allowed: (app: string): string => `${app} ist verbunden. Du kannst diese Seite schließen.`,
    denied: "Die Anfrage wurde abgelehnt. Du kannst diese Seite schließen."
  },
  staff: {
    title: "Mitarbeiterkonsole",
    signInFirst: "Melde dich mit deinem Mitarbeiterkonto an, um die Mitarbeiterkonsole zu öffnen.",
    signIn: "Anmelden",
    unavailable: "Die Mitarbeiterkonsole ist in dieser Version von Orvanet nicht verfügbar."
  }
};

export default de;
