import type { CopyGroup } from "../en";

export const accounts: CopyGroup<"accounts"> = {
  signInCanceledCode: "Logowanie zostało anulowane. Poproś o nowy kod, aby spróbować ponownie.",
  signInCanceled: "Logowanie zostało anulowane.",
  signInLinkInvalid: "Ten link logowania jest niepełny lub uszkodzony. Poproś o nowy.",
  signInOtherAccount:
    "Na tym urządzeniu jest otwarte inne konto. Najpierw się z niego wyloguj, aby użyć tego linku logowania.",
  desktopLinkMismatch:
    "Ten link logowania należy do innego logowania. Użyj linku z najnowszego e-maila albo poproś o nowy.",
  chooseCompany: "Którą firmę chcesz otworzyć?",
  cancel: "Anuluj",
  entryTitle: "Dokąd chcesz przejść?",
  entryOpen: (name: string): string => `Otwórz ${name}`,
  entryJoin: (name: string): string => `Dołącz do ${name}`,
  entryNone: "Żadna firma nie używa jeszcze tego adresu. Poproś kogoś z zespołu o zaproszenie.",
  desktopHandoffTitle: "Kontynuuj w aplikacji Orvanet",
  desktopHandoffBody: "Logowanie zakończy się w aplikacji Orvanet na tym komputerze.",
  desktopHandoffOpen: "Otwórz Orvanet",
  desktopHandoffInvalid: "Ten link logowania jest niepełny. Poproś o nowy e-mail logowania w aplikacji Orvanet.",
};
