import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const core: CopyGroup<"core"> = {
  persistIncomplete: "Sparat arbete skrivs inte över med ofullständiga data.",
  persistVersion:
    "Det här sparade arbetet behöver en annan version av Orvanet. Det har bevarats; använd motsvarande appversion eller kontakta supporten.",
  persistMigrationUnverified: "Flytten av det sparade kontot kunde inte bekräftas. Försök igen.",
  persistLegacyQuarantined:
    "En äldre säkerhetskopia av arbetsytan har sparats separat eftersom dess koppling till företaget inte kan bekräftas. Den har inte laddats upp. Kontakta supporten för att återställa den.",
  secureUnreadable: "Säkert sparade data går inte att läsa. Dina data har bevarats.",
  secureVersion: "Äldre sparade data behöver en kompatibel version av Orvanet. Dina data har bevarats.",
  secureTwoCopies: "Två olika sparade kopior hittades. Båda har bevarats; kontakta supporten innan du fortsätter.",
  secureUnconfirmed: "Den säkra lagringen kunde inte bekräfta den sparade kopian. Dina ursprungliga data har bevarats.",
  feedbackDismiss: "Stäng bekräftelsen",
  saving: "Sparar…",
  savedHere: "Sparat på den här enheten",
  draftWorkspaceClosed: "Utkastytan stängdes.",
  draftWorkspaceChanged: "Utkastytan ändrades.",
  bootSignInFailed: "Inloggningen kunde inte slutföras.",
  bootStorageFailed: "Den säkra lagringen kunde inte öppnas.",
  bootTryAgainHint: "Försök igen.",
  keyringUnlockToSignIn: "Lås upp din nyckelring (Secret Service) för att logga in.",
  keyringUnlockStore: "Lås upp din nyckelring (Secret Service) för att öppna Orvanet. Befintliga filer har bevarats.",
  keyringUnavailable: "Din nyckelring (Secret Service) är inte tillgänglig.",
  keyringNoDefault:
    "Din nyckelring (Secret Service) har ingen standardsamling att förvara Orvanets nyckel i. Skapa en i din nyckelhanterare, till exempel ”Lösenord och nycklar”, eller gör en databas tillgänglig under Secret Service i KeePassXC, och försök sedan igen.",
  bootPreserved: "Ditt sparade arbete har bevarats.",
  updateWorkChanged: "Ditt arbete ändrades medan uppdateringen förbereddes. Försök igen när du har redigerat klart.",
  updateInstallFailed: "Uppdateringen kunde inte installeras. Ditt arbete har behållits.",
  draftOtherAccount: "Det här utkastet tillhör ett annat konto.",
  noAccess: "Du har inte längre åtkomst till det här ärendet.",
  replyNotSaved: "Det här svaret är inte sparat på den här enheten. Håll Orvanet öppet och försök igen.",
  secureStorageFailed: "Den säkra inloggningslagringen kunde inte bekräfta ändringen. Försök igen.",
  secureSessionUnavailable: "Säker inloggningslagring finns bara i Orvanet-appen.",
  signInExpiredCode: "Den inloggningen har gått ut. Be om en ny kod.",
  uploadFailedShort: "Filen laddades inte upp.",
  photoSaveFailed: "Ditt foto kunde inte sparas. Försök igen.",
  logoSaveFailed: "Företagets logotyp kunde inte sparas. Försök igen.",
  actionNotSaved: "Den här åtgärden är inte sparad på den här enheten. Håll Orvanet öppet och försök igen.",
  actionIncomplete: "Den här sparade åtgärden är ofullständig. Kontrollera ärendet och försök igen.",
  itemChanged: "Det här ärendet har ändrats. Kontrollera det innan du försöker igen.",
  signInExpiredWork: "Din inloggning har gått ut. Ditt osända arbete är sparat på den här enheten.",
  notifyTitle: "Orvanet",
  notifyTitleUrgent: "Orvanet · Brådskande",
  notifyWaiting: (n) =>
    plural(n, {
      one: "# nyhet väntar. Öppna Orvanet för att läsa den.",
      other: "# nyheter väntar. Öppna Orvanet för att läsa dem.",
    }),
  notifyArrived: (n) => plural(n, { one: "# nytt ärende har kommit in", other: "# nya ärenden har kommit in" }),
  notifyCompleted: (n) =>
    plural(n, { one: "# förfrågan du skickade är klar", other: "# förfrågningar du skickade är klara" }),
  notifyReplies: (n) => plural(n, { one: "# nytt svar", other: "# nya svar" }),
  notifyMentions: (n) => plural(n, { one: "# omnämnande", other: "# omnämnanden" }),
  notifyHanded: (n) =>
    plural(n, {
      one: "# förfrågan du skickade har fått en ny ansvarig",
      other: "# förfrågningar du skickade har fått nya ansvariga",
    }),
  attachmentTooLarge: "Filen är för stor för att sparas på den här enheten tills den skickas. Inget bifogades.",
  recordFull:
    "Ditt sparade arbete har nått den här enhetens storleksgräns, så dina senaste ändringar kunde inte sparas. Det som sparades tidigare är oförändrat; håll Orvanet öppet och ta bort bilagor som inte har skickats än för att frigöra plats.",
  updateNotHandedOver:
    "Uppdateringen installerades inte. Försök igen eller uppdatera Orvanet med din pakethanterare. Ditt arbete har behållits.",
};
