import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const team: CopyGroup<"team"> = {
  inviteCardBody: "Kollegor får ett e-postmeddelande med en länk för att gå med. Välj vad de ser och vilka ämnen de ansvarar för.",
  peopleSearch: "Sök personer",
  peopleCount: (n: number): string => plural(n, { one: "# person", other: "# personer" }),
  peopleEmpty: "Ingen är här än",
  peopleEmptyBody: "Bjud in dina kollegor så att förfrågningar når dem.",
  peopleNoMatch: "Ingen matchar sökningen.",
  inviteTitle: "Bjud in personer",
  inviteEmails: "E-postadresser",
  inviteEmailsHint: "En per rad, eller åtskilda med kommatecken.",
  accessKind: "Åtkomst",
  member: "Medlem",
  memberHint: "Ser hela företaget.",
  collaborator: "Gäst",
  collaboratorHint: "Ser bara de ämnen du väljer.",
  canSee: "Ämnen de kan se",
  willOwn: "Ämnen de kommer att ansvara för",
  sendInvites: "Skicka inbjudningar",
  sending: "Skickar…",
  invitedCount: (n: number): string =>
    n === 0 ? "Alla finns redan i företaget." : plural(n, { one: "# person har bjudits in.", other: "# personer har bjudits in." }),
  adminBadge: "Admin",
  invitedBadge: "Inbjuden",
  removedBadge: "Borttagen",
  you: "du",
  personActions: (name: string): string =>
    `Åtgärder för ${name}`,
  makeAdmin: "Gör till admin",
  unmakeAdmin: "Ta bort adminbehörighet",
  changeAccess: "Ändra åtkomst",
  removePerson: "Ta bort från företaget",
  removeTitle: (name: string): string =>
    `Ta bort ${name} från företaget?`,
  removeBody: "Inloggningarna avslutas direkt. Öppna förfrågningar går till de andra ägarna av deras ämnen.",
  confirmRemove: "Ta bort",
  accessTitle: (name: string): string =>
    `Åtkomst för ${name}`,
  saveAccess: "Spara åtkomst",
  chooseSubjects: "Välj minst ett ämne.",
  joinTitle: "Länk för att gå med",
  joinBody: (company: string): string =>
    `Kollegor som öppnar länken kan be om att gå med i ${company}.`,
  joinNone: "Det finns ingen länk för att gå med än.",
  joinCreate: "Skapa länk för att gå med",
  joinRenew: "Skapa en ny länk",
  joinCopy: "Kopiera länk",
  joinCopied: "Länken kopierades.",
  joinFailed: "Länken kunde inte läsas in. Kontrollera anslutningen och försök igen.",
  joinAskAdmin: "Be en administratör skapa en länk för att gå med."
};
