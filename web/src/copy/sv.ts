import type { CopyTable } from "./en";

const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

const sv: CopyTable = {
  core: {
    persistIncomplete: "Sparat arbete skrivs inte över med ofullständiga data.",
    persistVersion:
      "Det här sparade arbetet behöver en annan version av Orvanet. Det har bevarats; använd motsvarande appversion eller kontakta supporten.",
    persistMigrationUnverified: "Flytten av det sparade kontot kunde inte bekräftas. Försök igen.",
    persistLegacyQuarantined:
      "En äldre säkerhetskopia av arbetsytan har sparats separat eftersom dess koppling till företaget inte kan bekräftas. Den har inte laddats upp. Kontakta supporten för att återställa den.",
    secureUnreadable: "Säkert sparade data går inte att läsa. Dina data har bevarats.",
    secureVersion: "Äldre sparade data behöver en kompatibel version av Orvanet. Dina data har bevarats.",
    secureTwoCopies:
      "Två olika sparade kopior hittades. Båda har bevarats; kontakta supporten innan du fortsätter.",
    secureUnconfirmed:
      "Den säkra lagringen kunde inte bekräfta den sparade kopian. Dina ursprungliga data har bevarats.",
    feedbackDismiss: "Stäng bekräftelsen",
    draftWorkspaceClosed: "Utkastytan stängdes.",
    draftWorkspaceChanged: "Utkastytan ändrades.",
    bootSignInFailed: "Inloggningen kunde inte slutföras.",
    bootStorageFailed: "Den säkra lagringen kunde inte öppnas.",
    bootTryAgainHint: "Försök igen.",
    bootPreserved: "Ditt sparade arbete har bevarats.",
    updateWorkChanged:
      "Ditt arbete ändrades medan uppdateringen förbereddes. Försök igen när du har redigerat klart.",
    updateInstallFailed: "Uppdateringen kunde inte installeras. Ditt arbete har behållits.",
    draftOtherAccount: "Det här utkastet tillhör ett annat konto.",
    noAccess: "Du har inte längre åtkomst till det här ärendet.",
    replyNotSaved: "Det här svaret är inte sparat på den här enheten. Håll Orvanet öppet och försök igen.",
    secureStorageFailed: "Den säkra inloggningslagringen kunde inte bekräfta ändringen. Försök igen.",
    secureSessionUnavailable: "Säker inloggningslagring finns bara i Orvanet-appen.",
    signInExpiredCode: "Den inloggningen har gått ut. Be om en ny kod.",
    uploadFailedShort: "Filen laddades inte upp.",
    photoSaveFailed: "Ditt foto kunde inte sparas. Försök igen.",
    logoSaveFailed: "Företagets logotyp kunde inte sparas. Försök igen.",
    actionNotSaved: "Den här åtgärden är inte sparad på den här enheten. Håll Orvanet öppet och försök igen.",
    actionIncomplete: "Den här sparade åtgärden är ofullständig. Kontrollera ärendet och försök igen.",
    itemChanged: "Det här ärendet har ändrats. Kontrollera det innan du försöker igen.",
    signInExpiredWork: "Din inloggning har gått ut. Ditt osända arbete är sparat på den här enheten.",
    notifyTitle: "Orvanet",
    notifyTitleUrgent: "Orvanet · Brådskande uppdatering",
    notifyWaiting: (n) => `${plural(n, "uppdatering väntar", "uppdateringar väntar")}. Öppna Orvanet för att läsa.`,
    notifyArrived: (n) => plural(n, "sak har kommit in", "saker har kommit in"),
    notifyCompleted: (n) => plural(n, "sak du skickade har slutförts", "saker du skickade har slutförts"),
    notifyReplies: (n) => plural(n, "nytt svar", "nya svar"),
    notifyMentions: (n) => plural(n, "omnämnande", "omnämnanden"),
    notifyHanded: (n) => plural(n, "sak du skickade har bytt ägare", "saker du skickade har bytt ägare")
  },
  shell: {
    savedUnreadable: "Sparat arbete kunde inte läsas. Det har bevarats.",
    recovered: "Sparat arbete återställdes från den krypterade säkerhetskopian. Gå igenom dina senaste ändringar.",
    saveFailed: "Den här enheten kunde inte spara dina ändringar. Håll Orvanet öppet medan det försöker igen.",
    updateReady: "En uppdatering är klar. Installationen kan stänga Orvanet. ",
    installUpdate: "Installera uppdateringen",
    preparingUpdate: "Förbereder uppdateringen…",
    installingUpdate: "Installerar uppdateringen. Håll Orvanet öppet.",
    updateInstalled: "Uppdateringen är installerad. ",
    restartNow: "Starta om Orvanet nu",
    productName: "Orvanet",
    openingSavedWork: "Öppnar ditt sparade arbete…",
    openingStaffConsole: "Öppnar personalkonsolen…",
    tryAgain: "Försök igen",
    backToSignIn: "Tillbaka till inloggningen",
    dismiss: "Stäng",
    companyNotOpened: "Det företaget kunde inte öppnas.",
    settingsNotRefreshed: "Företagets inställningar kunde inte uppdateras. Ändringar kräver en anslutning.",
    emailLinksUnavailable: "Det går inte att öppna länkar från e-post. Ange den sexsiffriga koden i stället.",
    expiredSignInStuck:
      "Din utgångna inloggning kunde inte tas bort från den säkra lagringen. Lås upp systemets nyckelring och starta om Orvanet för att försöka igen. Ditt arbete är bevarat.",
    linkChecking: "Ansluter för att kontrollera åtkomsten till det länkade inlägget…",
    linkUnavailable:
      "Det här inlägget är inte tillgängligt för det här kontot. Det kan ha tagits bort, eller så har din åtkomst ändrats.",
    reviewLinkUnavailable:
      "Den här granskningslänken är inte tillgänglig för det här kontot. Logga in på dess företag för att öppna den.",
    subjectsMembersOnly: "Ämnen hanteras av företagets medlemmar.",
    subjectGoneChoose: "Det här ämnet är inte längre tillgängligt. Välj ett annat ämne.",
    owns: (owner, subject) => `${owner} äger ${subject}.`,
    someone: "någon",
    draftGone:
      "Det här utkastet är inte längre tillgängligt. Stäng fönstret och titta under ”Väntar” innan du försöker igen.",
    trySavingAgain: "Försök spara igen",
    notMine: "Inte mitt",
    senderOnlyChoose: "Bara avsändaren kan välja ett ämne för det här osorterade ärendet.",
    subjectGone: "Det här ämnet är inte längre tillgängligt.",
    moveRequested: (subject) => `Flytt till ${subject} begärd. Väntar på bekräftelse.`,
    hiddenOnDevice: "Dolt på den här enheten. Återställ det under Arkiv → Dolda.",
    conversationRestored: "Konversationen återställd.",
    hidePrefFailed: "Den här synlighetsinställningen kunde inte sparas. Försök igen.",
    attentionLabel: "Åtgärder som behöver uppmärksamhet",
    attentionFile: "Fil",
    reviewItem: "Granska ärendet",
    showIntroAgain: "Visa introduktionen igen",
    requestNewSignIn: "Be om ett nytt inloggningsmejl i den här appen.",
    openingCompany: "Öppnar ditt företag",
    connectToOpen:
      "Anslut för att öppna det här företaget för första gången. Ditt sparade arbete stannar på den här enheten.",
    loadingCompany: "Läser in ditt företag och dess ämnen…",
    tryConnectionAgain: "Försök ansluta igen",
    signOutDevice: "Logga ut på den här enheten",
    signOutFailed: "Utloggningen kunde inte sparas. Försök igen.",
    accountChanged: "Kontot har ändrats",
    privacyCleanup:
      "Integritetsrensningen måste bli klar innan du byter arbetsyta. Försök igen om en liten stund.",
    companySignedOut: "Det företaget är inte längre inloggat på den här enheten.",
    slackClaimStart: "Slutför anslutningen av ",
    slackClaimEnd: " från Slack – ett klick bort.",
    openConnections: "Öppna Anslutningar",
    peopleIntro: "Hantera personer, agenter och deras åtkomst.",
    setUpCompany: "Konfigurera företaget",
    addPeople: "Lägg till personer",
    backTo: (place) => `Tillbaka till ${place}`,
    backToSearch: "Tillbaka till sökningen",
    yourCompany: "Ditt företag",
    thisCompany: "Det här företaget",
    anotherCompany: "Ett annat företag",
    requestGone: "Den här förfrågan är inte längre tillgänglig.",
    notificationFailed: "En avisering kunde inte visas. Ditt arbete finns kvar i Orvanet.",
    membersOnly: "Bara företagets medlemmar kan hantera företaget.",
    subjectDraftInvalid: "Använd ett ämnesnamn på högst 60 tecken och mellan 1 och 100 ägare.",
    chooseActiveOwners: "Välj aktiva ägare från det här företaget.",
    subjectExists: "Det finns redan ett ämne med det här namnet i gruppen.",
    subjectNameTooLong: "Använd ett ämnesnamn på högst 60 tecken.",
    subjectNameUsed: "Det ämnesnamnet används redan i den här gruppen.",
    subjectArchived: "Ämnet har arkiverats. Dess konversationer går fortfarande att läsa under Arkiverade.",
    grantAccessFirst: "Ge medarbetare utifrån åtkomst till det här ämnet innan du gör dem till ägare.",
    grantAccessFallback: "Ge den här medarbetaren åtkomst till ämnet innan du gör hen till reserv.",
    authorOnlyCreate: "Bara författaren kan skapa ett ämne för det här osorterade ärendet.",
    subjectChanged:
      "Uppgifterna för det här ämnet har ändrats. Välj det i ämneslistan för att se de nuvarande ägarna.",
    adminsOnlyAccess: "Bara företagets administratörer kan ändra åtkomst.",
    adminsOnlyAdmin: "Bara företagets administratörer kan ändra vem som är administratör.",
    frameSignedIn: "Din arbetsyta är öppen.",
    frameSignedOut: "Du är inte inloggad."
  },
  companies: {
    full: (limit) => `Den här enheten har redan ${limit} företag. Logga ut från ett av dem först.`,
    vaultFull: "Den säkra lagringen på den här enheten kan inte rymma ett företag till. Logga ut från ett av dem först.",
    backTo: (name) => (name ? `Tillbaka till ${name}` : "Tillbaka till ditt företag"),
    needsYou: (name) => `Något behöver dig i ${name}.`,
    notify: (company, title) => `${company}: ${title}`
  },
  err: {
    generic: "Det fungerade inte. Inget gick förlorat. Försök igen."
  },
  talks: {
    back: "Tillbaka",
    skip: "Hoppa över",
    close: "Stäng"
  },
  done: {
    undo: "Klart."
  },
  askAi: {
    review: "Tillbaka till granskningen",
    title: "Fråga AI",
    close: "Stäng",
    unavailable: "Fråga AI är inte tillgängligt för det här företaget än.",
    reviewPreparation: "Granska förberedelsen"
  },
  agents: {
    title: "Agenter",
    none: "Inga agenter arbetar för det här företaget än.",
    offline: "Agenter visas här medan Orvanet är anslutet."
  },
  items: {
    askAi: "Tillbaka till Fråga AI",
    pinNotSaved: "Ändringen är inte sparad än. Försök spara igen.",
    orderTooLong: "Manuell ordning stöder upp till 500 sparade ärenden. Flytten genomfördes inte.",
    orderNotSaved: "Din ordning är inte sparad än.",
    replyNotSent: "Svaret kunde inte skickas. Din text och dina filer finns kvar.",
    editUnsentReply: "Redigera osänt svar"
  },
  people: {
    tab: "Personer",
    activeNow: "Aktiv nu",
    away: "Borta"
  },
  accounts: {
    signInCanceledCode: "Inloggningen avbröts. Be om en ny kod för att försöka igen.",
    signInCanceled: "Inloggningen avbröts.",
    signInLinkInvalid: "Den här inloggningslänken är ofullständig eller skadad. Be om en ny.",
    signInOtherAccount: "Ett annat konto är öppet på den här enheten. Logga ut från det först för att använda den här inloggningslänken.",
    desktopLinkMismatch: "Den här inloggningslänken hör till en annan inloggning. Använd länken i det senaste mejlet eller be om en ny.",
    chooseCompany: "Vilket företag vill du öppna?",
    cancel: "Avbryt",
    entryTitle: "Vart vill du gå?",
    entryOpen: (name: string): string => `Öppna ${name}`,
    entryJoin: (name: string): string => `Gå med i ${name}`,
    entryNone: "Inget företag använder den här adressen ännu. Be en kollega att bjuda in dig.",
    desktopHandoffTitle: "Fortsätt i Orvanet-appen",
    desktopHandoffBody: "Din inloggning slutförs i Orvanet-appen på den här datorn.",
    desktopHandoffOpen: "Öppna Orvanet",
    desktopHandoffInvalid: "Den här inloggningslänken är ofullständig. Be om ett nytt inloggningsmejl i Orvanet-appen."
  },
  placement: {
    failed: "Det gick inte igenom. Inget ändrades. Försök igen."
  },
  set: {
    aiMatchingPaused:
      "AI-matchningen har nått månadens gräns. Förfrågningar matchas på det enkla sättet till nästa månad; inget går förlorat.",
    aiMatchingPausedToday:
      "AI-matchningen är pausad till i morgon: dagens gräns är nådd. Förfrågningar matchas på det enkla sättet under tiden; inget går förlorat."
  },
  setup: {
    emailCardTitle: "Bjud in via e-post"
  },
  subjects: {
    whichSubject: "Vilket ämne gäller det här?",
    moveFailed: "Ämnet kunde inte flyttas. Försök igen.",
    restored: "Återställt. Det finns på kartan igen.",
    changeNotSaved: "Ändringen kunde inte sparas. Försök igen.",
    exportSaved: "Posterna har sparats i Hämtade filer / Orvanet. Innehållet i bifogade filer ingår inte."
  },
  suggestion: {
    failed: "Ämnet skapades inte. Inget gick förlorat. Försök igen."
  },
  connect: {
    slackDefaultTeam: "din Slack-arbetsyta",
    loading: "Läser in förfrågan…",
    missing: "Den här förfrågan saknas eller är inte längre tillgänglig.",
    signInFirst: "Logga in i Orvanet för att svara på den här förfrågan.",
    signIn: "Logga in",
    asks: (app: string, company: string): string => `${app} ber om att få agera åt dig i ${company}.`,
    explain: "Appen kan läsa ditt arbete och skicka förfrågningar i ditt namn. Du kan koppla från den senare under Anslutningar.",
    allow: (app: string): string => `Tillåt ${app}`,
    deny: "Neka",
    allowed: (app: string): string => `${app} är ansluten. Du kan stänga den här sidan.`,
    denied: "Förfrågan avböjdes. Du kan stänga den här sidan."
  },
  staff: {
    title: "Personalkonsol",
    signInFirst: "Logga in med ditt personalkonto för att öppna personalkonsolen.",
    signIn: "Logga in",
    unavailable: "Personalkonsolen är inte tillgänglig i den här versionen av Orvanet."
  }
};

export default sv;
