import type { CopyGroup } from "../en";

export const accounts: CopyGroup<"accounts"> = {
  signInCanceledCode: "Het inloggen is geannuleerd. Vraag een nieuwe code aan om het opnieuw te proberen.",
  signInCanceled: "Het inloggen is geannuleerd.",
  signInLinkInvalid: "Deze inloglink is onvolledig of beschadigd. Vraag een nieuwe aan.",
  signInOtherAccount:
    "Op dit apparaat is een ander account geopend. Log daar eerst uit om deze inloglink te gebruiken.",
  desktopLinkMismatch:
    "Deze inloglink hoort bij een andere inlogpoging. Gebruik de link uit de nieuwste e-mail of vraag een nieuwe aan.",
  chooseCompany: "Welk bedrijf wil je openen?",
  cancel: "Annuleren",
  entryTitle: "Waar wil je naartoe?",
  entryOpen: (name: string): string => `${name} openen`,
  entryJoin: (name: string): string => `Lid worden van ${name}`,
  entryNone: "Nog geen enkel bedrijf gebruikt dit adres. Vraag een collega om je uit te nodigen.",
  desktopHandoffTitle: "Ga verder in de Orvanet-app",
  desktopHandoffBody: "Je inlog wordt afgerond in de Orvanet-app op deze computer.",
  desktopHandoffOpen: "Orvanet openen",
  desktopHandoffInvalid: "Deze inloglink is onvolledig. Vraag in de Orvanet-app een nieuwe inlogmail aan.",
};
