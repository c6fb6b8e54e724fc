import type { CopyGroup } from "../en";

export const accounts: CopyGroup<"accounts"> = {
  signInCanceledCode: "Inloggningen avbröts. Be om en ny kod för att försöka igen.",
  signInCanceled: "Inloggningen avbröts.",
  signInLinkInvalid: "Den här inloggningslänken är ofullständig eller skadad. Be om en ny.",
  signInOtherAccount:
    "Ett annat konto är öppet på den här enheten. Logga ut från det först för att använda den här inloggningslänken.",
  desktopLinkMismatch:
    "Den här inloggningslänken hör till en annan inloggning. Använd länken i det senaste mejlet eller be om en ny.",
  chooseCompany: "Vilket företag vill du öppna?",
  cancel: "Avbryt",
  entryTitle: "Vart vill du gå?",
  entryOpen: (name: string): string => `Öppna ${name}`,
  entryJoin: (name: string): string => `Gå med i ${name}`,
  entryNone: "Inget företag använder den här adressen ännu. Be en kollega att bjuda in dig.",
  desktopHandoffTitle: "Fortsätt i Orvanet-appen",
  desktopHandoffBody: "Din inloggning slutförs i Orvanet-appen på den här datorn.",
  desktopHandoffOpen: "Öppna Orvanet",
  desktopHandoffInvalid: "Den här inloggningslänken är ofullständig. Be om ett nytt inloggningsmejl i Orvanet-appen.",
};
