import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const team: CopyGroup<"team"> = {
  inviteCardBody: "Współpracownicy dostaną e-mail z linkiem do dołączenia. Wybierz, co widzą i za które tematy odpowiadają.",
  peopleSearch: "Szukaj osób",
  peopleCount: (n: number): string => plural(n, { one: "# osoba", few: "# osoby", many: "# osób", other: "# osoby" }),
  peopleEmpty: "Nikogo tu jeszcze nie ma",
  peopleEmptyBody: "Zaproś współpracowników, aby docierały do nich prośby.",
  peopleNoMatch: "Nikt nie pasuje do tego wyszukiwania.",
  inviteTitle: "Zaproś osoby",
  inviteEmails: "Adresy e-mail",
  inviteEmailsHint: "Jeden w wierszu lub oddzielone przecinkami.",
  accessKind: "Dostęp",
  member: "Członek",
  memberHint: "Widzi całą firmę.",
  collaborator: "Gość",
  collaboratorHint: "Widzi tylko wybrane przez ciebie tematy.",
  canSee: "Widoczne tematy",
  willOwn: "Tematy, za które będzie odpowiadać",
  sendInvites: "Wyślij zaproszenia",
  sending: "Wysyłanie…",
  invitedCount: (n: number): string =>
    n === 0 ? "Wszyscy są już w firmie." : plural(n, { one: "Zaproszono # osobę.", few: "Zaproszono # osoby.", many: "Zaproszono # osób.", other: "Zaproszono # osoby." }),
  adminBadge: "Admin",
  invitedBadge: "Zaproszenie wysłane",
  removedBadge: "Usunięto",
  you: "ty",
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
