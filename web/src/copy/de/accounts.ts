import type { CopyGroup } from "../en";

export const accounts: CopyGroup<"accounts"> = {
  signInCanceledCode: "Die Anmeldung wurde abgebrochen. Fordere einen neuen Code an, um es erneut zu versuchen.",
  signInCanceled: "Die Anmeldung wurde abgebrochen.",
  signInLinkInvalid: "Dieser Anmeldelink ist unvollständig oder beschädigt. Fordere einen neuen an.",
  signInOtherAccount:
    "Auf diesem Gerät ist ein anderes Konto geöffnet. Melde dich zuerst davon ab, um diesen Anmeldelink zu verwenden.",
  desktopLinkMismatch:
    "Dieser Anmeldelink gehört zu einer anderen Anmeldung. Verwende den Link aus der neuesten E-Mail oder fordere einen neuen an.",
  chooseCompany: "Welche Firma möchtest du öffnen?",
  cancel: "Abbrechen",
  entryTitle: "Wohin möchtest du?",
  entryOpen: (name: string): string => `${name} öffnen`,
  entryJoin: (name: string): string => `${name} beitreten`,
  entryNone: "Noch keine Firma verwendet diese Adresse. Bitte jemanden aus deinem Team, dich einzuladen.",
  desktopHandoffTitle: "In der Orvanet-App fortfahren",
  desktopHandoffBody: "Deine Anmeldung wird in der Orvanet-App auf diesem Computer abgeschlossen.",
  desktopHandoffOpen: "Orvanet öffnen",
  desktopHandoffInvalid:
    "Dieser Anmeldelink ist unvollständig. Fordere in der Orvanet-App eine neue Anmelde-E-Mail an.",
};
