import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const core: CopyGroup<"core"> = {
  persistIncomplete: "Opgeslagen werk wordt niet overschreven met onvolledige gegevens.",
  persistVersion:
    "Dit opgeslagen werk heeft een andere versie van Orvanet nodig. Het is bewaard; gebruik de bijpassende app-versie of neem contact op met support.",
  persistMigrationUnverified:
    "De overzetting van het opgeslagen account kon niet worden bevestigd. Probeer het opnieuw.",
  persistLegacyQuarantined:
    "Een oudere back-up van de werkruimte is apart bewaard, omdat de koppeling met het bedrijf niet kan worden bevestigd. Hij is niet geüpload. Neem contact op met support om hem terug te halen.",
  secureUnreadable: "De veilig opgeslagen gegevens zijn onleesbaar. Je gegevens zijn bewaard.",
  secureVersion:
    "Oudere opgeslagen gegevens hebben een compatibele versie van Orvanet nodig. Je gegevens zijn bewaard.",
  secureTwoCopies:
    "Er zijn twee verschillende opgeslagen kopieën gevonden. Beide zijn bewaard; neem contact op met support voordat je verdergaat.",
  secureUnconfirmed:
    "De veilige opslag kon de opgeslagen kopie niet bevestigen. Je oorspronkelijke gegevens zijn bewaard.",
  feedbackDismiss: "Bevestiging sluiten",
  saving: "Bezig met opslaan…",
  savedHere: "Opgeslagen op dit apparaat",
  draftWorkspaceClosed: "De conceptwerkruimte is gesloten.",
  draftWorkspaceChanged: "De conceptwerkruimte is gewijzigd.",
  bootSignInFailed: "Het inloggen kon niet worden voltooid.",
  bootStorageFailed: "De veilige opslag kon niet worden geopend.",
  bootTryAgainHint: "Probeer het opnieuw.",
  keyringUnlockToSignIn: "Ontgrendel je sleutelbos (Secret Service) om in te loggen.",
  keyringUnlockStore:
    "Ontgrendel je sleutelbos (Secret Service) om Orvanet te openen. Bestaande bestanden zijn bewaard.",
  keyringUnavailable: "Je sleutelbos (Secret Service) is niet beschikbaar.",
  keyringNoDefault:
    "Je sleutelbos (Secret Service) heeft geen standaardverzameling voor de sleutel van Orvanet. Maak er een aan in je sleutelbeheer, zoals ‘Wachtwoorden en sleutels’, of stel in KeePassXC een database beschikbaar bij Secret Service, en probeer het dan opnieuw.",
  bootPreserved: "Je opgeslagen werk is bewaard.",
  updateWorkChanged:
    "Je werk is veranderd terwijl de update werd voorbereid. Probeer het opnieuw als je klaar bent met bewerken.",
  updateInstallFailed: "De update kon niet worden geïnstalleerd. Je werk is behouden.",
  draftOtherAccount: "Dit concept hoort bij een ander account.",
  noAccess: "Je hebt geen toegang meer tot dit item.",
  replyNotSaved: "Dit antwoord is niet opgeslagen op dit apparaat. Houd Orvanet open en probeer het opnieuw.",
  secureStorageFailed: "De veilige inlogopslag kon deze wijziging niet bevestigen. Probeer het opnieuw.",
  secureSessionUnavailable: "Veilige inlogopslag is alleen beschikbaar in de Orvanet-app.",
  signInExpiredCode: "Die inlogpoging is verlopen. Vraag een nieuwe code aan.",
  uploadFailedShort: "Dat bestand is niet geüpload.",
  photoSaveFailed: "Je foto kon niet worden opgeslagen. Probeer het opnieuw.",
  logoSaveFailed: "Het bedrijfslogo kon niet worden opgeslagen. Probeer het opnieuw.",
  actionNotSaved: "Deze actie is niet opgeslagen op dit apparaat. Houd Orvanet open en probeer het opnieuw.",
  actionIncomplete: "Deze opgeslagen actie is onvolledig. Controleer het item en probeer het opnieuw.",
  itemChanged: "Dit item is gewijzigd. Controleer het voordat je het opnieuw probeert.",
  signInExpiredWork: "Je inlogsessie is verlopen. Je niet-verzonden werk is opgeslagen op dit apparaat.",
  notifyTitle: "Orvanet",
  notifyTitleUrgent: "Orvanet · Dringend",
  notifyWaiting: (n) =>
    plural(n, {
      one: "Er wacht # nieuw bericht. Open Orvanet om het te lezen.",
      other: "Er wachten # nieuwe berichten. Open Orvanet om ze te lezen.",
    }),
  notifyArrived: (n) => plural(n, { one: "# nieuw item binnengekomen", other: "# nieuwe items binnengekomen" }),
  notifyCompleted: (n) =>
    plural(n, { one: "# verzoek van jou is afgerond", other: "# verzoeken van jou zijn afgerond" }),
  notifyReplies: (n) => plural(n, { one: "# nieuw antwoord", other: "# nieuwe antwoorden" }),
  notifyMentions: (n) => plural(n, { one: "# vermelding", other: "# vermeldingen" }),
  notifyHanded: (n) =>
    plural(n, {
      one: "# verzoek van jou heeft een andere eigenaar",
      other: "# verzoeken van jou hebben een andere eigenaar",
    }),
  attachmentTooLarge:
    "Dit bestand is te groot om op dit apparaat te bewaren tot het is verstuurd. Er is niets bijgevoegd.",
  recordFull:
    "Je opgeslagen werk heeft de groottelimiet van dit apparaat bereikt, dus je laatste wijzigingen konden niet worden opgeslagen. Wat eerder was opgeslagen, blijft ongewijzigd; houd Orvanet open en verwijder bijlagen die nog niet zijn verstuurd om ruimte te maken.",
  updateNotHandedOver:
    "De update is niet geïnstalleerd. Probeer het opnieuw of werk Orvanet bij met je pakketbeheerder. Je werk is behouden.",
};
