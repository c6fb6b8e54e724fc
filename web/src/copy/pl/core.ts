import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const core: CopyGroup<"core"> = {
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
  secureUnconfirmed: "Bezpieczny magazyn nie mógł potwierdzić zapisanej kopii. Twoje pierwotne dane zostały zachowane.",
  feedbackDismiss: "Zamknij potwierdzenie",
  saving: "Zapisywanie…",
  savedHere: "Zapisano na tym urządzeniu",
  draftWorkspaceClosed: "Obszar wersji roboczych został zamknięty.",
  draftWorkspaceChanged: "Obszar wersji roboczych się zmienił.",
  bootSignInFailed: "Nie udało się dokończyć logowania.",
  bootStorageFailed: "Nie udało się otworzyć bezpiecznego magazynu.",
  bootTryAgainHint: "Spróbuj ponownie.",
  keyringUnlockToSignIn: "Odblokuj pęk kluczy (Secret Service), aby się zalogować.",
  keyringUnlockStore: "Odblokuj pęk kluczy (Secret Service), aby otworzyć Orvanet. Istniejące pliki zostały zachowane.",
  keyringUnavailable: "Pęk kluczy (Secret Service) jest niedostępny.",
  keyringNoDefault:
    "Pęk kluczy (Secret Service) nie ma domyślnej kolekcji na klucz Orvanet. Utwórz ją w menedżerze kluczy, np. „Hasła i klucze”, albo udostępnij bazę danych w ustawieniach Secret Service w KeePassXC, a potem spróbuj ponownie.",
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
  notifyTitleUrgent: "Orvanet · Pilne",
  notifyWaiting: (n) =>
    plural(n, {
      one: "Czeka # nowość. Otwórz Orvanet, aby ją przeczytać.",
      few: "Czekają # nowości. Otwórz Orvanet, aby je przeczytać.",
      many: "Czeka # nowości. Otwórz Orvanet, aby je przeczytać.",
      other: "Czeka # nowości. Otwórz Orvanet, aby je przeczytać.",
    }),
  notifyArrived: (n) =>
    plural(n, {
      one: "Dotarł # nowy element",
      few: "Dotarły # nowe elementy",
      many: "Dotarło # nowych elementów",
      other: "Dotarło # nowego elementu",
    }),
  notifyCompleted: (n) =>
    plural(n, {
      one: "# wysłana przez ciebie prośba została zakończona",
      few: "# wysłane przez ciebie prośby zostały zakończone",
      many: "# wysłanych przez ciebie próśb zostało zakończonych",
      other: "# wysłanej przez ciebie prośby zostało zakończone",
    }),
  notifyReplies: (n) =>
    plural(n, {
      one: "# nowa odpowiedź",
      few: "# nowe odpowiedzi",
      many: "# nowych odpowiedzi",
      other: "# nowej odpowiedzi",
    }),
  notifyMentions: (n) => plural(n, { one: "# wzmianka", few: "# wzmianki", many: "# wzmianek", other: "# wzmianki" }),
  notifyHanded: (n) =>
    plural(n, {
      one: "# wysłana przez ciebie prośba trafiła do innej osoby",
      few: "# wysłane przez ciebie prośby trafiły do innych osób",
      many: "# wysłanych przez ciebie próśb trafiło do innych osób",
      other: "# wysłanej przez ciebie prośby trafiło do innych osób",
    }),
  attachmentTooLarge:
    "Ten plik jest za duży, by przechować go na tym urządzeniu do czasu wysłania. Niczego nie dołączono.",
  recordFull:
    "Twoja zapisana praca osiągnęła limit rozmiaru na tym urządzeniu, więc ostatnich zmian nie udało się zapisać. To, co zapisano wcześniej, pozostaje bez zmian; nie zamykaj Orvanet i usuń jeszcze niewysłane załączniki, aby zrobić miejsce.",
  updateNotHandedOver:
    "Aktualizacja nie została zainstalowana. Spróbuj ponownie albo zaktualizuj Orvanet za pomocą menedżera pakietów. Twoja praca została zachowana.",
};
