import type { CopyTable } from "./en";

// Polish has three forms: 1, 2–4 (but not 12–14), and the rest.
const plural = (n: number, one: string, few: string, many: string): string => {
  const tens = n % 100;
  const units = n % 10;
  const form = n === 1 ? one : units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few : many;
  return `${n} ${form}`;
};

const pl: CopyTable = {
  core: {
    persistIncomplete: "Zapisana praca nie zostanie nadpisana niekompletnymi danymi.",
    persistVersion:
      "Ta zapisana praca wymaga innej wersji Orvanet. Została zachowana; użyj odpowiedniej wersji aplikacji lub skontaktuj się z pomocą techniczną.",
    persistMigrationUnverified: "Nie udało się potwierdzić przeniesienia zapisanego konta. Spróbuj ponownie.",
    persistLegacyQuarantined:
      "Starsza kopia zapasowa obszaru roboczego została zachowana osobno, ponieważ nie można potwierdzić jej połączenia z firmą. Nie została przesłana. Skontaktuj się z pomocą techniczną, aby ją odzyskać.",
    secureUnreadable: "Bezpiecznie zapisanych danych nie można odczytać. Twoje dane zostały zachowane.",
    secureVersion: "Starsze zapisane dane wymagają zgodnej wersji Orvanet. Twoje dane zostały zachowane.",
    secureTwoCopies:
      "Znaleziono dwie różne zapisane kopie. Obie zostały zachowane; skontaktuj się z pomocą techniczną, zanim przejdziesz dalej.",
    secureUnconfirmed:
      "Bezpieczny magazyn nie mógł potwierdzić zapisanej kopii. Twoje pierwotne dane zostały zachowane.",
    feedbackDismiss: "Zamknij potwierdzenie",
    draftWorkspaceClosed: "Obszar wersji roboczych został zamknięty.",
    draftWorkspaceChanged: "Obszar wersji roboczych się zmienił.",
    bootSignInFailed: "Nie udało się dokończyć logowania.",
    bootStorageFailed: "Nie udało się otworzyć bezpiecznego magazynu.",
    bootTryAgainHint: "Spróbuj ponownie.",
    bootPreserved: "Twoja zapisana praca została zachowana.",
    updateWorkChanged:
      "Twoja praca zmieniła się podczas przygotowywania aktualizacji. Spróbuj ponownie, gdy skończysz edycję.",
    updateInstallFailed: "Nie udało się zainstalować aktualizacji. Twoja praca została zachowana.",
    draftOtherAccount: "Ta wersja robocza należy do innego konta.",
    noAccess: "Nie masz już dostępu do tego elementu.",
    replyNotSaved: "Ta odpowiedź nie jest zapisana na tym urządzeniu. Nie zamykaj Orvanet i spróbuj ponownie.",
    secureStorageFailed: "Bezpieczny magazyn logowania nie mógł potwierdzić tej zmiany. Spróbuj ponownie.",
    secureSessionUnavailable: "Bezpieczny magazyn logowania jest dostępny tylko w aplikacji Orvanet.",
    signInExpiredCode: "To logowanie wygasło. Poproś o nowy kod.",
    uploadFailedShort: "Ten plik nie został przesłany.",
    photoSaveFailed: "Nie udało się zapisać twojego zdjęcia. Spróbuj ponownie.",
    logoSaveFailed: "Nie udało się zapisać logo firmy. Spróbuj ponownie.",
    actionNotSaved: "Ta czynność nie jest zapisana na tym urządzeniu. Nie zamykaj Orvanet i spróbuj ponownie.",
    actionIncomplete: "Ta zapisana czynność jest niekompletna. Sprawdź element i spróbuj ponownie.",
    itemChanged: "Ten element się zmienił. Sprawdź go, zanim spróbujesz ponownie.",
    signInExpiredWork: "Twoje logowanie wygasło. Niewysłana praca jest zapisana na tym urządzeniu.",
    notifyTitle: "Orvanet",
    notifyTitleUrgent: "Orvanet · Pilna aktualizacja",
    notifyWaiting: (n) =>
      `${plural(n, "aktualizacja czeka", "aktualizacje czekają", "aktualizacji czeka")}. Otwórz Orvanet, aby przeczytać.`,
    notifyArrived: (n) => plural(n, "sprawa dotarła", "sprawy dotarły", "spraw dotarło"),
    notifyCompleted: (n) =>
      plural(n, "wysłana przez ciebie sprawa została zakończona", "wysłane przez ciebie sprawy zostały zakończone", "wysłanych przez ciebie spraw zostało zakończonych"),
    notifyReplies: (n) => plural(n, "nowa odpowiedź", "nowe odpowiedzi", "nowych odpowiedzi"),
    notifyMentions: (n) => plural(n, "wzmianka", "wzmianki", "wzmianek"),
    notifyHanded: (n) =>
      plural(n, "wysłana przez ciebie sprawa zmieniła właściciela", "wysłane przez ciebie sprawy zmieniły właściciela", "wysłanych przez ciebie spraw zmieniło właściciela")
  },
  shell: {
    savedUnreadable: "Nie udało się odczytać zapisanej pracy. Została zachowana.",
    recovered: "Zapisana praca została odzyskana z zaszyfrowanej kopii zapasowej. Przejrzyj swoje ostatnie zmiany.",
    saveFailed:
      "To urządzenie nie mogło zapisać twoich zmian. Nie zamykaj Orvanet, gdy ponawia próbę.",
    updateReady: "Aktualizacja jest gotowa. Instalacja może zamknąć Orvanet. ",
    installUpdate: "Zainstaluj aktualizację",
    preparingUpdate: "Przygotowywanie aktualizacji…",
    installingUpdate: "Instalowanie aktualizacji. Nie zamykaj Orvanet.",
    updateInstalled: "Aktualizacja zainstalowana. ",
    restartNow: "Uruchom ponownie Orvanet teraz",
    productName: "Orvanet",
    openingSavedWork: "Otwieranie zapisanej pracy…",
    openingStaffConsole: "Otwieranie konsoli personelu…",
    tryAgain: "Spróbuj ponownie",
    backToSignIn: "Wróć do logowania",
    dismiss: "Zamknij",
    companyNotOpened: "Nie udało się otworzyć tej firmy.",
    settingsNotRefreshed: "Nie udało się odświeżyć ustawień firmy. Zmiany wymagają połączenia.",
    emailLinksUnavailable: "Otwieranie linków z e-maili jest niedostępne. Wpisz zamiast tego sześciocyfrowy kod.",
    expiredSignInStuck:
      "Nie udało się usunąć wygasłego logowania z bezpiecznego magazynu. Odblokuj systemowy pęk kluczy i uruchom ponownie Orvanet, aby spróbować jeszcze raz. Twoja praca jest zachowana.",
    linkChecking: "Łączenie w celu sprawdzenia dostępu do podlinkowanego wpisu…",
    linkUnavailable:
      "Ten wpis jest niedostępny dla tego konta. Mógł zostać usunięty albo twój dostęp się zmienił.",
    reviewLinkUnavailable:
      "Ten link do przeglądu jest niedostępny dla tego konta. Zaloguj się do jego firmy, aby go otworzyć.",
    subjectsMembersOnly: "Tematami zarządzają członkowie firmy.",
    subjectGoneChoose: "Ten temat nie jest już dostępny. Wybierz inny temat.",
    owns: (owner, subject) => `${owner} odpowiada za temat ${subject}.`,
    someone: "ktoś",
    draftGone:
      "Ta wersja robocza nie jest już dostępna. Zamknij to okno i sprawdź „Oczekujące”, zanim spróbujesz ponownie.",
    trySavingAgain: "Spróbuj zapisać ponownie",
    notMine: "Nie moje",
    senderOnlyChoose: "Tylko nadawca może wybrać temat dla tego nieprzypisanego elementu.",
    subjectGone: "Ten temat nie jest już dostępny.",
    moveRequested: (subject) => `Zlecono przeniesienie do tematu ${subject}. Oczekiwanie na potwierdzenie.`,
    hiddenOnDevice: "Ukryto na tym urządzeniu. Przywróć to w Archiwum → Ukryte.",
    conversationRestored: "Rozmowa przywrócona.",
    hidePrefFailed: "Nie udało się zapisać tego ustawienia widoczności. Spróbuj ponownie.",
    attentionLabel: "Czynności wymagające uwagi",
    attentionFile: "Plik",
    reviewItem: "Przejrzyj element",
    showIntroAgain: "Pokaż ponownie wprowadzenie",
    requestNewSignIn: "Poproś w tej aplikacji o nowy e-mail do logowania.",
    openingCompany: "Otwieranie twojej firmy",
    connectToOpen:
      "Połącz się, aby otworzyć tę firmę po raz pierwszy. Twoja zapisana praca pozostaje na tym urządzeniu.",
    loadingCompany: "Wczytywanie twojej firmy i jej tematów…",
    tryConnectionAgain: "Spróbuj połączyć ponownie",
    signOutDevice: "Wyloguj na tym urządzeniu",
    signOutFailed: "Nie udało się zapisać wylogowania. Spróbuj ponownie.",
    accountChanged: "Konto się zmieniło",
    privacyCleanup:
      "Czyszczenie prywatności musi się zakończyć przed zmianą obszaru roboczego. Spróbuj ponownie za chwilę.",
    companySignedOut: "Ta firma nie jest już zalogowana na tym urządzeniu.",
    slackClaimStart: "Dokończ łączenie ",
    slackClaimEnd: " ze Slacka — wystarczy jedno kliknięcie.",
    openConnections: "Otwórz Połączenia",
    peopleIntro: "Zarządzaj osobami, agentami i ich dostępem.",
    setUpCompany: "Skonfiguruj firmę",
    addPeople: "Dodaj osoby",
    backTo: (place) => `Wróć do: ${place}`,
    backToSearch: "Wróć do wyszukiwania",
    yourCompany: "Twoja firma",
    thisCompany: "Ta firma",
    anotherCompany: "Inna firma",
    requestGone: "Ta prośba nie jest już dostępna.",
    notificationFailed: "Nie udało się wyświetlić powiadomienia. Twoja praca nadal jest w Orvanet.",
    membersOnly: "Tylko członkowie firmy mogą zarządzać firmą.",
    subjectDraftInvalid: "Użyj nazwy tematu o długości do 60 znaków i od 1 do 100 właścicieli.",
    chooseActiveOwners: "Wybierz aktywnych właścicieli z tej firmy.",
    subjectExists: "W tej grupie istnieje już temat o tej nazwie.",
    subjectNameTooLong: "Użyj nazwy tematu o długości do 60 znaków.",
    subjectNameUsed: "Ta nazwa tematu jest już używana w tej grupie.",
    subjectArchived: "Temat zarchiwizowany. Jego rozmowy nadal można czytać w Zarchiwizowanych.",
    grantAccessFirst: "Przyznaj współpracownikom dostęp do tego tematu, zanim przypiszesz im własność.",
    grantAccessFallback: "Przyznaj temu współpracownikowi dostęp do tematu, zanim ustawisz go jako zastępstwo.",
    authorOnlyCreate: "Tylko autor może utworzyć temat dla tego nieprzypisanego elementu.",
    subjectChanged:
      "Dane tego tematu się zmieniły. Wybierz go z listy tematów, aby sprawdzić obecnych właścicieli.",
    adminsOnlyAccess: "Tylko administratorzy firmy mogą zmieniać dostęp.",
    adminsOnlyAdmin: "Tylko administratorzy firmy mogą zmieniać, kto jest administratorem.",
    frameSignedIn: "Twój obszar roboczy jest otwarty.",
    frameSignedOut: "Nie jesteś zalogowany."
  },
  companies: {
    full: (limit) => `To urządzenie ma już ${limit} firm. Najpierw wyloguj się z jednej z nich.`,
    vaultFull: "Bezpieczny magazyn na tym urządzeniu nie pomieści kolejnej firmy. Najpierw wyloguj się z jednej z nich.",
    backTo: (name) => (name ? `Wróć do: ${name}` : "Wróć do swojej firmy"),
    needsYou: (name) => `Jesteś potrzebny w: ${name}.`,
    notify: (company, title) => `${company}: ${title}`
  },
  err: {
    generic: "Nie udało się. Nic nie zostało utracone. Spróbuj ponownie."
  },
  talks: {
    back: "Wstecz",
    skip: "Pomiń",
    close: "Zamknij"
  },
  done: {
    undo: "Gotowe."
  },
  askAi: {
    review: "Wróć do przeglądu",
    title: "Zapytaj AI",
    close: "Zamknij",
    unavailable: "Zapytaj AI nie jest jeszcze dostępne dla tej firmy.",
    reviewPreparation: "Przejrzyj przygotowanie"
  },
  agents: {
    title: "Agenci",
    none: "Dla tej firmy nie pracują jeszcze żadni agenci.",
    offline: "Agenci są widoczni tutaj, gdy Orvanet ma połączenie."
  },
  items: {
    askAi: "Wróć do Zapytaj AI",
    pinNotSaved: "Ta zmiana nie jest jeszcze zapisana. Spróbuj zapisać ponownie.",
    orderTooLong: "Ręczna kolejność obsługuje do 500 zapisanych elementów. To przeniesienie nie zostało zastosowane.",
    orderNotSaved: "Twoja kolejność nie jest jeszcze zapisana.",
    replyNotSent: "Nie udało się wysłać tej odpowiedzi. Twój tekst i pliki nadal tu są.",
    editUnsentReply: "Edytuj niewysłaną odpowiedź"
  },
  people: {
    tab: "Osoby",
    activeNow: "Aktywny teraz",
    away: "Nieobecny"
  },
  accounts: {
    signInCanceledCode: "Logowanie zostało anulowane. Poproś o nowy kod, aby spróbować ponownie.",
    signInCanceled: "Logowanie zostało anulowane.",
    signInLinkInvalid: "Ten link logowania jest niepełny lub uszkodzony. Poproś o nowy.",
    signInOtherAccount: "Na tym urządzeniu jest otwarte inne konto. Najpierw się z niego wyloguj, aby użyć tego linku logowania.",
    desktopLinkMismatch: "Ten link logowania należy do innego logowania. Użyj linku z najnowszego e-maila albo poproś o nowy.",
    chooseCompany: "Którą firmę chcesz otworzyć?",
    cancel: "Anuluj",
    entryTitle: "Dokąd chcesz przejść?",
    entryOpen: (name: string): string => `Otwórz ${name}`,
    entryJoin: (name: string): string => `Dołącz do ${name}`,
    entryNone: "Żadna firma nie używa jeszcze tego adresu. Poproś kogoś z zespołu o zaproszenie.",
    desktopHandoffTitle: "Kontynuuj w aplikacji Orvanet",
    desktopHandoffBody: "Logowanie zakończy się w aplikacji Orvanet na tym komputerze.",
    desktopHandoffOpen: "Otwórz Orvanet",
    desktopHandoffInvalid: "Ten link logowania jest niepełny. Poproś o nowy e-mail logowania w aplikacji Orvanet."
  },
  placement: {
    failed: "To się nie udało. Nic się nie zmieniło. Spróbuj ponownie."
  },
  set: {
    aiMatchingPaused:
      "Dopasowywanie przez AI osiągnęło limit na ten miesiąc. Do następnego miesiąca prośby są dopasowywane w podstawowy sposób; nic nie zostaje utracone.",
    aiMatchingPausedToday:
      "Dopasowywanie przez AI jest wstrzymane do jutra: osiągnięto dzisiejszy limit. Do tego czasu prośby są dopasowywane w podstawowy sposób; nic nie zostaje utracone."
  },
  setup: {
    emailCardTitle: "Zaproś e-mailem"
  },
  subjects: {
    whichSubject: "Którego tematu to dotyczy?",
    moveFailed: "Nie udało się przenieść tematu. Spróbuj ponownie.",
    restored: "Przywrócono. Temat jest z powrotem na mapie.",
    changeNotSaved: "Nie udało się zapisać tej zmiany. Spróbuj ponownie.",
    exportSaved: "Dane zapisano w Pobrane / Orvanet. Zawartość załączników nie jest dołączona."
  },
  suggestion: {
    failed: "Temat nie został utworzony. Nic nie zostało utracone. Spróbuj ponownie."
  },
  connect: {
    slackDefaultTeam: "swojej przestrzeni roboczej Slack",
    loading: "Wczytywanie prośby…",
    missing: "Ta prośba nie istnieje lub nie jest już dostępna.",
    signInFirst: "Zaloguj się do Orvanet, aby odpowiedzieć na tę prośbę.",
    signIn: "Zaloguj się",
    asks: (app: string, company: string): string => `${app} prosi o działanie w Twoim imieniu w firmie ${company}.`,
    explain: "Będzie mogła czytać Twoją pracę i wysyłać prośby w Twoim imieniu. Możesz ją później odłączyć w Połączeniach.",
    allow: (app: string): string => `Zezwól: ${app}`,
    deny: "Odmów",
    allowed: (app: string): string => `${app} jest połączona. Możesz zamknąć tę stronę.`,
    denied: "Prośba została odrzucona. Możesz zamknąć tę stronę."
  },
  staff: {
    title: "Konsola personelu",
    signInFirst: "Zaloguj się kontem personelu, aby otworzyć konsolę.",
    signIn: "Zaloguj się",
    unavailable: "Konsola personelu nie jest dostępna w tej wersji Orvanet."
  }
};

export default pl;
