import type { CopyTable } from "./en";

const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

const nl: CopyTable = {
  core: {
    persistIncomplete: "Opgeslagen werk wordt niet overschreven met onvolledige gegevens.",
    persistVersion:
      "Dit opgeslagen werk heeft een andere versie van Orvanet nodig. Het is bewaard; gebruik de bijpassende app-versie of neem contact op met support.",
    persistMigrationUnverified: "De overzetting van het opgeslagen account kon niet worden bevestigd. Probeer het opnieuw.",
    persistLegacyQuarantined:
      "Een oudere back-up van de werkruimte is apart bewaard, omdat de koppeling met het bedrijf niet kan worden bevestigd. Hij is niet geüpload. Neem contact op met support om hem terug te halen.",
    secureUnreadable: "De veilig opgeslagen gegevens zijn onleesbaar. Je gegevens zijn bewaard.",
    secureVersion: "Oudere opgeslagen gegevens hebben een compatibele versie van Orvanet nodig. Je gegevens zijn bewaard.",
    secureTwoCopies:
      "Er zijn twee verschillende opgeslagen kopieën gevonden. Beide zijn bewaard; neem contact op met support voordat je verdergaat.",
    secureUnconfirmed:
      "De veilige opslag kon de opgeslagen kopie niet bevestigen. Je oorspronkelijke gegevens zijn bewaard.",
    feedbackDismiss: "Bevestiging sluiten",
    draftWorkspaceClosed: "De conceptwerkruimte is gesloten.",
    draftWorkspaceChanged: "De conceptwerkruimte is gewijzigd.",
    bootSignInFailed: "Het inloggen kon niet worden voltooid.",
    bootStorageFailed: "De veilige opslag kon niet worden geopend.",
    bootTryAgainHint: "Probeer het opnieuw.",
    bootPreserved: "Je opgeslagen werk is bewaard.",
    updateWorkChanged:
      "Je werk is veranderd terwijl de update werd voorbereid. Probeer het opnieuw als je klaar bent met bewerken.",
    updateInstallFailed: "De update kon niet worden geïnstalleerd. Je werk is behouden.",
    draftOtherAccount: "Dit concept hoort bij een ander account.",
    noAccess: "Je hebt geen toegang meer tot dit item.",
    replyNotSaved: "Dit antwoord is niet opgeslagen op dit apparaat. Houd Orvanet open en probeer het opnieuw.",
    secureStorageFailed: "De veilige inlogopslag kon deze wijziging niet bevestigen. Probeer het opnieuw.",
    secureSessionUnavailable: "Veilige inlogopslag is alleen beschikbaar in de Orvanet-app.",
    signInExpiredCode: "Die inlogpoging is verlopen. Vraag een nieuwe code aan.",
    uploadFailedShort: "Dat bestand is niet geüpload.",
    photoSaveFailed: "Je foto kon niet worden opgeslagen. Probeer het opnieuw.",
    logoSaveFailed: "Het bedrijfslogo kon niet worden opgeslagen. Probeer het opnieuw.",
    actionNotSaved: "Deze actie is niet opgeslagen op dit apparaat. Houd Orvanet open en probeer het opnieuw.",
    actionIncomplete: "Deze opgeslagen actie is onvolledig. Controleer het item en probeer het opnieuw.",
    itemChanged: "Dit item is gewijzigd. Controleer het voordat je het opnieuw probeert.",
    signInExpiredWork: "Je inlogsessie is verlopen. Je niet-verzonden werk is opgeslagen op dit apparaat.",
    notifyTitle: "Orvanet",
    notifyTitleUrgent: "Orvanet · Dringende update",
    notifyWaiting: (n) => `${plural(n, "update wacht", "updates wachten")}. Open Orvanet om te lezen.`,
    notifyArrived: (n) => plural(n, "ding is binnengekomen", "dingen zijn binnengekomen"),
    notifyCompleted: (n) => plural(n, "ding dat je stuurde is afgerond", "dingen die je stuurde zijn afgerond"),
    notifyReplies: (n) => plural(n, "nieuw antwoord", "nieuwe antwoorden"),
    notifyMentions: (n) => plural(n, "vermelding", "vermeldingen"),
    notifyHanded: (n) => plural(n, "ding dat je stuurde is van eigenaar gewisseld", "dingen die je stuurde zijn van eigenaar gewisseld")
  },
  shell: {
    savedUnreadable: "Opgeslagen werk kon niet worden gelezen. Het is bewaard.",
    recovered: "Opgeslagen werk is hersteld uit de versleutelde back-up. Controleer je meest recente wijzigingen.",
    saveFailed:
      "Dit apparaat kon je wijzigingen niet opslaan. Houd Orvanet open terwijl het opnieuw wordt geprobeerd.",
    updateReady: "Er is een update klaar. Installeren kan Orvanet sluiten. ",
    installUpdate: "Update installeren",
    preparingUpdate: "Update voorbereiden…",
    installingUpdate: "Update wordt geïnstalleerd. Houd Orvanet open.",
    updateInstalled: "Update geïnstalleerd. ",
    restartNow: "Orvanet nu opnieuw starten",
    productName: "Orvanet",
    openingSavedWork: "Je opgeslagen werk wordt geopend…",
    openingStaffConsole: "Medewerkersconsole wordt geopend…",
    tryAgain: "Opnieuw proberen",
    backToSignIn: "Terug naar inloggen",
    dismiss: "Sluiten",
    companyNotOpened: "Dat bedrijf kon niet worden geopend.",
    settingsNotRefreshed: "De bedrijfsinstellingen konden niet worden vernieuwd. Wijzigingen hebben een verbinding nodig.",
    emailLinksUnavailable: "E-maillinks openen is niet beschikbaar. Voer in plaats daarvan de zescijferige code in.",
    expiredSignInStuck:
      "Je verlopen inlogsessie kon niet uit de veilige opslag worden verwijderd. Ontgrendel de sleutelhanger van je systeem en start Orvanet opnieuw om het nog eens te proberen. Je werk blijft bewaard.",
    linkChecking: "Verbinden om de toegang tot het gelinkte bericht te controleren…",
    linkUnavailable:
      "Dit bericht is niet beschikbaar voor dit account. Het is misschien verwijderd of je toegang is gewijzigd.",
    reviewLinkUnavailable:
      "Deze beoordelingslink is niet beschikbaar voor dit account. Log in bij het bijbehorende bedrijf om hem te openen.",
    subjectsMembersOnly: "Onderwerpen worden beheerd door leden van het bedrijf.",
    subjectGoneChoose: "Dit onderwerp is niet meer beschikbaar. Kies een ander onderwerp.",
    owns: (owner, subject) => `${owner} is eigenaar van ${subject}.`,
    someone: "iemand",
    draftGone:
      "Dit concept is niet meer beschikbaar. Sluit dit venster en kijk bij ‘Wachtend’ voordat je het opnieuw probeert.",
    trySavingAgain: "Opnieuw opslaan",
    notMine: "Niet van mij",
    senderOnlyChoose: "Alleen de afzender kan een onderwerp kiezen voor dit niet-toegewezen item.",
    subjectGone: "Dit onderwerp is niet meer beschikbaar.",
    moveRequested: (subject) => `Verplaatsen naar ${subject} aangevraagd. Wachten op bevestiging.`,
    hiddenOnDevice: "Verborgen op dit apparaat. Zet het terug via Archief → Verborgen.",
    conversationRestored: "Gesprek teruggezet.",
    hidePrefFailed: "Deze zichtbaarheidsvoorkeur kon niet worden opgeslagen. Probeer het opnieuw.",
    attentionLabel: "Acties die aandacht nodig hebben",
    attentionFile: "Bestand",
    reviewItem: "Item bekijken",
    showIntroAgain: "Introductie opnieuw tonen",
    requestNewSignIn: "Vraag in deze applicatie een nieuwe inlogmail aan.",
    openingCompany: "Je bedrijf wordt geopend",
    connectToOpen:
      "Maak verbinding om dit bedrijf voor het eerst te openen. Je opgeslagen werk blijft op dit apparaat.",
    loadingCompany: "Je bedrijf en zijn onderwerpen worden geladen…",
    tryConnectionAgain: "Verbinding opnieuw proberen",
    signOutDevice: "Uitloggen op dit apparaat",
    signOutFailed: "Het uitloggen kon niet worden opgeslagen. Probeer het opnieuw.",
    accountChanged: "Account gewijzigd",
    privacyCleanup:
      "De privacyopschoning moet klaar zijn voordat je van werkruimte wisselt. Probeer het zo opnieuw.",
    companySignedOut: "Dat bedrijf is niet meer ingelogd op dit apparaat.",
    slackClaimStart: "Rond het koppelen van ",
    slackClaimEnd: " vanuit Slack af — één klik.",
    openConnections: "Koppelingen openen",
    peopleIntro: "Beheer mensen, agents en hun toegang.",
    setUpCompany: "Bedrijf inrichten",
    addPeople: "Mensen toevoegen",
    backTo: (place) => `Terug naar ${place}`,
    backToSearch: "Terug naar zoeken",
    yourCompany: "Je bedrijf",
    thisCompany: "Dit bedrijf",
    anotherCompany: "Een ander bedrijf",
    requestGone: "Dit verzoek is niet meer beschikbaar.",
    notificationFailed: "Een melding kon niet worden getoond. Je werk staat nog steeds in Orvanet.",
    membersOnly: "Alleen leden van het bedrijf kunnen het bedrijf beheren.",
    subjectDraftInvalid: "Gebruik een onderwerpnaam van maximaal 60 tekens en tussen 1 en 100 eigenaren.",
    chooseActiveOwners: "Kies actieve eigenaren uit dit bedrijf.",
    subjectExists: "Er bestaat al een onderwerp met deze naam in deze groep.",
    subjectNameTooLong: "Gebruik een onderwerpnaam van maximaal 60 tekens.",
    subjectNameUsed: "Die onderwerpnaam wordt al gebruikt in deze groep.",
    subjectArchived: "Onderwerp gearchiveerd. De gesprekken blijven leesbaar onder Gearchiveerd.",
    grantAccessFirst: "Geef medewerkers toegang tot dit onderwerp voordat je ze eigenaar maakt.",
    grantAccessFallback: "Geef deze medewerker toegang tot het onderwerp voordat je hem als vervanger instelt.",
    authorOnlyCreate: "Alleen de auteur kan een onderwerp maken voor dit niet-toegewezen item.",
    subjectChanged:
      "De gegevens van dit onderwerp zijn gewijzigd. Kies het in de onderwerpenlijst om de huidige eigenaren te bekijken.",
    adminsOnlyAccess: "Alleen beheerders van het bedrijf kunnen de toegang wijzigen.",
    adminsOnlyAdmin: "Alleen beheerders van het bedrijf kunnen wijzigen wie beheerder is.",
    frameSignedIn: "Je werkruimte is geopend.",
    frameSignedOut: "Je bent niet ingelogd."
  },
  companies: {
    full: (limit) => `Dit apparaat bevat al ${limit} bedrijven. Log eerst uit bij een ervan.`,
    vaultFull: "De veilige opslag op dit apparaat kan geen extra bedrijf bevatten. Log eerst uit bij een ervan.",
    backTo: (name) => (name ? `Terug naar ${name}` : "Terug naar je bedrijf"),
    needsYou: (name) => `Er is iets dat je aandacht nodig heeft in ${name}.`,
    notify: (company, title) => `${company}: ${title}`
  },
  err: {
    generic: "Dat is niet gelukt. Er is niets verloren gegaan. Probeer het opnieuw."
  },
  talks: {
    back: "Terug",
    skip: "Overslaan",
    close: "Sluiten"
  },
  done: {
    undo: "Klaar."
  },
  askAi: {
    review: "Terug naar beoordelen",
    title: "AI vragen",
    close: "Sluiten",
    unavailable: "AI vragen is nog niet beschikbaar voor dit bedrijf.",
    reviewPreparation: "Voorbereiding bekijken"
  },
  agents: {
    title: "Agents",
    none: "Er werken nog geen agents voor dit bedrijf.",
    offline: "Agents verschijnen hier zolang Orvanet verbonden is."
  },
  items: {
    askAi: "Terug naar AI vragen",
    pinNotSaved: "Deze wijziging is nog niet opgeslagen. Probeer opnieuw op te slaan.",
    orderTooLong: "Handmatig ordenen ondersteunt maximaal 500 opgeslagen items. Deze verplaatsing is niet toegepast.",
    orderNotSaved: "Je volgorde is nog niet opgeslagen.",
    replyNotSent: "Dit antwoord kon niet worden verzonden. Je tekst en bestanden staan er nog.",
    editUnsentReply: "Niet-verzonden antwoord bewerken"
  },
  people: {
    tab: "Mensen",
    activeNow: "Nu actief",
    away: "Afwezig"
  },
  accounts: {
    signInCanceledCode: "Het inloggen is geannuleerd. Vraag een nieuwe code aan om het opnieuw te proberen.",
    signInCanceled: "Het inloggen is geannuleerd.",
    signInLinkInvalid: "Deze inloglink is onvolledig of beschadigd. Vraag een nieuwe aan.",
    signInOtherAccount: "Op dit apparaat is een ander account geopend. Log daar eerst uit om deze inloglink te gebruiken.",
    desktopLinkMismatch: "Deze inloglink hoort bij een andere inlogpoging. Gebruik de link uit de nieuwste e-mail of vraag een nieuwe aan.",
    chooseCompany: "Welk bedrijf wil je openen?",
    cancel: "Annuleren",
    entryTitle: "Waar wil je naartoe?",
    entryOpen: (name: string): string => `${name} openen`,
    entryJoin: (name: string): string => `Lid worden van ${name}`,
    entryNone: "Nog geen enkel bedrijf gebruikt dit adres. Vraag een collega om je uit te nodigen.",
    desktopHandoffTitle: "Ga verder in de Orvanet-app",
    desktopHandoffBody: "Je inlog wordt afgerond in de Orvanet-app op deze computer.",
    desktopHandoffOpen: "Orvanet openen",
    desktopHandoffInvalid: "Deze inloglink is onvolledig. Vraag in de Orvanet-app een nieuwe inlogmail aan."
  },
  placement: {
    failed: "Dat is niet gelukt. Er is niets gewijzigd. Probeer het opnieuw."
  },
  set: {
    aiMatchingPaused:
      "AI-toewijzing heeft de limiet van deze maand bereikt. Verzoeken worden tot volgende maand op de eenvoudige manier toegewezen; er gaat niets verloren.",
    aiMatchingPausedToday:
      "AI-toewijzing is gepauzeerd tot morgen: de limiet van vandaag is bereikt. Verzoeken worden intussen op de eenvoudige manier toegewezen; er gaat niets verloren."
  },
  setup: {
    emailCardTitle: "Uitnodigen per e-mail"
  },
  subjects: {
    whichSubject: "Over welk onderwerp gaat dit?",
    moveFailed: "Het onderwerp kon niet worden verplaatst. Probeer het opnieuw.",
    restored: "Teruggezet. Het staat weer op de kaart.",
    changeNotSaved: "Die wijziging kon niet worden opgeslagen. Probeer het opnieuw.",
    exportSaved: "Gegevens opgeslagen in Downloads / Orvanet. De inhoud van bijlagen is niet inbegrepen."
  },
  suggestion: {
    failed: "Het onderwerp is niet gemaakt. Er is niets verloren gegaan. Probeer het opnieuw."
  },
  connect: {
    slackDefaultTeam: "je Slack-werkruimte",
    loading: "Het verzoek wordt geladen…",
    missing: "Dit verzoek bestaat niet of is niet meer beschikbaar.",
    signInFirst: "Log in bij Orvanet om dit verzoek te beantwoorden.",
    signIn: "Inloggen",
    asks: (app: string, company: string): string => `${app} vraagt om namens jou te handelen in ${company}.`,
    explain: "De app kan je werk lezen en namens jou verzoeken sturen. Je kunt de koppeling later verbreken bij Koppelingen.",
    allow: (app: string): string => `${app} toestaan`,
    deny: "Weigeren",
    allowed: (app: string): string => `${app} is gekoppeld. Je kunt deze pagina sluiten.`,
    denied: "Het verzoek is geweigerd. Je kunt deze pagina sluiten."
  },
  staff: {
    title: "Medewerkersconsole",
    signInFirst: "Log in met je medewerkersaccount om de medewerkersconsole te openen.",
    signIn: "Inloggen",
    unavailable: "De medewerkersconsole is niet beschikbaar in deze versie van Orvanet."
  }
};

export default nl;
