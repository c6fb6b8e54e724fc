import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const map: CopyGroup<"map"> = {
  mapTitle: "Tematy",
  mapIntro: "Dokąd trafiają prośby i kto za nie odpowiada.",
  filter: "Filtruj tematy",
  addSubject: "Dodaj temat",
  editOwners: "Edytuj odpowiedzialnych",
  empty: "Nie ma jeszcze tematów",
  emptyBody: "Dodaj pierwszy temat, aby prośby wiedziały, dokąd trafić.",
  emptyMember: "Tematy tej firmy ustawia administrator.",
  noMatch: "Żaden temat nie pasuje do tego filtra.",
  tree: "Drzewo tematów",
  owners: "Odpowiedzialni",
  fallback: "Zastępstwo",
  noOwners: "Nikt jeszcze nie odpowiada",
  noFallback: "Brak zastępstwa",
  openCount: (n: number): string => plural(n, { one: "# otwarta", few: "# otwarte", many: "# otwartych", other: "# otwartej" }),
  openWork: "Otwarte prośby",
  nothingOpen: "Nic tu nie jest otwarte.",
  catchAll: "Temat ogólny",
  catchAllHint: "Tu trafiają prośby, które nie pasują do żadnego tematu.",
  pickSubject: "Wybierz temat po lewej, aby zobaczyć odpowiedzialnych i prośby.",
  rename: "Zmień nazwę",
  move: "Przenieś",
  moveInto: "Przenieś do",
  topLevel: "Najwyższy poziom",
  archive: "Archiwizuj",
  archiveTitle: (name: string): string =>
    `Zarchiwizować „${name}”?`,
  checking: "Sprawdzanie, czego dotyczy archiwizacja…",
  archiveCounts: (open: number, done: number): string =>
    `${plural(open, { one: "# otwarta prośba", few: "# otwarte prośby", many: "# otwartych próśb", other: "# otwartej prośby" })} i ${plural(done, { one: "# zakończona prośba", few: "# zakończone prośby", many: "# zakończonych próśb", other: "# zakończonej prośby" })}.`,
  archiveInside: (n: number): string =>
    plural(n, { one: "Wewnątrz jest # temat. Najpierw go przenieś lub zarchiwizuj.", few: "Wewnątrz są # tematy. Najpierw je przenieś lub zarchiwizuj.", many: "Wewnątrz jest # tematów. Najpierw je przenieś lub zarchiwizuj.", other: "Wewnątrz jest # tematu. Najpierw je przenieś lub zarchiwizuj." }),
  archivePrivate: (n: number): string =>
    plural(n, { one: "Jest tu jeszcze # otwarta prywatna prośba; najpierw trzeba ją zakończyć.", few: "Są tu jeszcze # otwarte prywatne prośby; najpierw trzeba je zakończyć.", many: "Jest tu jeszcze # otwartych prywatnych próśb; najpierw trzeba je zakończyć.", other: "Jest tu jeszcze # otwartej prywatnej prośby; najpierw trzeba je zakończyć." }),
  moveOpenTo: "Przenieś otwarte prośby do",
  keepOpenHere: "Zostaw je tutaj (do odczytu w Archiwum)",
  confirmArchive: "Zarchiwizuj temat",
  restore: "Przywróć",
  archived: "Archiwum",
  inviteOwner: "Zaproś odpowiedzialną osobę",
  email: "Adres e-mail",
  sendInvite: "Wyślij zaproszenie",
  invited: (email: string): string =>
    `Wysłano zaproszenie do ${email}.`,
  moveUp: (name: string): string =>
    `Przesuń ${name} w górę`,
  moveDown: (name: string): string =>
    `Przesuń ${name} w dół`,
  decisionsTitle: "Czeka na twoją decyzję",
  placementWants: (person: string, subject: string): string =>
    `${person} chce odpowiadać za ${subject}`,
  placementNew: (person: string, subject: string): string =>
    `${person} proponuje nowy temat: ${subject}`,
  accept: "Akceptuj",
  coOwn: "Współodpowiedzialność",
  decline: "Odrzuć",
  splitLead: (subject: string): string =>
    `${subject} zbiera różne rodzaje pracy. Podziel na:`,
  createAll: "Utwórz wszystkie",
  createOne: (name: string): string =>
    `Utwórz ${name}`,
  dismiss: "Odrzuć propozycję",
  offline: "Zmiany na mapie wymagają połączenia.",
  subjectName: "Nazwa tematu",
  owner: "Odpowiedzialny",
  nobodyYet: "Jeszcze nikt",
  inside: "Wewnątrz",
  create: "Utwórz temat",
  save: "Zapisz",
  cancel: "Anuluj",
  close: "Zamknij",
  chooseWhere: "Wybierz, dokąd trafi ta prośba",
  searching: "Szukanie właściwego tematu…",
  chooseThis: (name: string): string =>
    `Wyślij do: ${name}`,
  suggested: (name: string): string =>
    `Proponowany nowy temat: ${name}`,
  createSuggested: "Utwórz go i wyślij tam prośbę",
  pickAnother: "Wybierz inny",
  editorTitle: "Odpowiedzialni",
  editorIntro: "Wybierz, kto odpowiada za każdy temat, kto zastępuje i kiedy przychodzą wiadomości.",
  done: "Gotowe",
  addOwner: "Dodaj odpowiedzialnego",
  removeOwner: (name: string): string =>
    `Usuń: ${name}`,
  primary: "Główny",
  saveOwners: "Zapisz odpowiedzialnych",
  ownersSaved: "Zapisano odpowiedzialnych.",
  offer: (name: string): string =>
    `${name} często kończy tu pracę.`,
  makeOwner: (name: string): string =>
    `Uczyń odpowiedzialnym: ${name}`,
  cadence: "Dostarczanie",
  cadenceCompany: "W godzinach firmy",
  cadenceHourly: "Co godzinę",
  cadenceDaily: "Raz dziennie",
  makeCatchAll: "Temat ogólny dla próśb, które nigdzie nie pasują",
  contextTitle: "W kontekście",
  sentBy: (name: string): string =>
    `Wysłane przez: ${name}`,
  notRouted: "Jeszcze bez tematu",
  chooseSubject: "Wybierz temat",
  siblings: "Tematy obok",
  placementLine: (n: number): string =>
    plural(n, { one: "Nowa osoba czeka na twoją decyzję, gdzie pasuje.", few: "# nowe osoby czekają na twoją decyzję, gdzie pasują.", many: "# nowych osób czeka na twoją decyzję, gdzie pasują.", other: "# nowej osoby czeka na twoją decyzję, gdzie pasuje." }),
  openMap: "Zobacz na mapie",
  setupTitle: "Skonfiguruj firmę",
  setupIntro: "Opisz, czym zajmuje się firma, a Orvanet zaproponuje tematy. Możesz je w każdej chwili zmienić na mapie.",
  setupDescribe: "Czym zajmuje się firma?",
  setupPlaceholder: "Sprzedaż, obsługa klienta, faktury i rekrutacja",
  setupSuggest: "Zaproponuj tematy",
  setupSuggesting: "Przygotowywanie propozycji…",
  setupSuggestions: "Proponowane tematy",
  setupNone: "Nie udało się odczytać tematów. Spróbuj je wymienić, oddzielając przecinkami.",
  setupAdd: "Dodaj wybrane tematy",
  setupAdded: (n: number): string =>
    plural(n, { one: "Dodano do mapy # temat.", few: "Dodano do mapy # tematy.", many: "Dodano do mapy # tematów.", other: "Dodano do mapy # tematu." }),
  setupExists: "Już na mapie",
  sentByYou: "Wysłane przez ciebie"
};
