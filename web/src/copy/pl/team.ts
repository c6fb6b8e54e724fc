import type { CopyGroup } from "../en";

// Polish plurals: one, few (2-4, not 12-14), many.
const few_ = (n: number, one: string, few: string, many: string): string => {
  const word = n === 1 ? one : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? few : many;
  return `${n} ${word}`;
};

export const team: CopyGroup<"team"> = {
  inviteCardBody: "Współpracownicy dostaną e-mail z linkiem do dołączenia. Wybierz, co widzą i za które tematy odpowiadają.",
  peopleSearch: "Szukaj osób",
  peopleCount: (n: number): string =>
    few_(n, "osoba", "osoby", "osób"),
  peopleEmpty: "Nikogo tu jeszcze nie ma",
  peopleEmptyBody: "Zaproś współpracowników, aby docierały do nich prośby.",
  peopleNoMatch: "Nikt nie pasuje do tego wyszukiwania.",
  inviteTitle: "Zaproś osoby",
  inviteEmails: "Adresy e-mail",
  inviteEmailsHint: "Jeden w wierszu lub oddzielone przecinkami.",
  accessKind: "Dostęp",
  member: "Członek",
  memberHint: "Widzi całą firmę.",
  collaborator: "Współpracownik zewnętrzny",
  collaboratorHint: "Widzi tylko wybrane przez ciebie tematy.",
  canSee: "Widoczne tematy",
  willOwn: "Tematy, za które będzie odpowiadać",
  sendInvites: "Wyślij zaproszenia",
  sending: "Wysyłanie…",
  invitedCount: (n: number): string =>
    n === 0 ? "Wszyscy są już w firmie." : `Zaproszono: ${few_(n, "osoba", "osoby", "osób")}.`,
  adminBadge: "Admin",
  invitedBadge: "Zaproszony",
  removedBadge: "Usunięty",
  you: "Ty",
  personActions: (name: string): string =>
    `Działania dla: ${name}`,
  makeAdmin: "Nadaj uprawnienia administratora",
  unmakeAdmin: "Odbierz uprawnienia administratora",
  changeAccess: "Zmień dostęp",
  removePerson: "Usuń z firmy",
  removeTitle: (name: string): string =>
    `Usunąć osobę ${name} z firmy?`,
  removeBody: "Jej sesje kończą się od razu. Otwarte prośby trafiają do pozostałych odpowiedzialnych za jej tematy.",
  confirmRemove: "Usuń",
  accessTitle: (name: string): string =>
    `Dostęp: ${name}`,
  saveAccess: "Zapisz dostęp",
  chooseSubjects: "Wybierz co najmniej jeden temat.",
  joinTitle: "Link do dołączenia",
  joinBody: (company: string): string =>
    `Osoby, które otworzą ten link, mogą poprosić o dołączenie do ${company}.`,
  joinNone: "Nie ma jeszcze linku do dołączenia.",
  joinCreate: "Utwórz link do dołączenia",
  joinRenew: "Utwórz nowy link",
  joinCopy: "Kopiuj link",
  joinCopied: "Skopiowano link.",
  joinFailed: "Nie udało się wczytać linku do dołączenia. Sprawdź połączenie i spróbuj ponownie.",
  joinAskAdmin: "Poproś administratora o utworzenie linku do dołączenia."
};
