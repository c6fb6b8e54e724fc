import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const team: CopyGroup<"team"> = {
  inviteCardBody:
    "Collega’s krijgen een e-mail met een link om mee te doen. Kies wat ze zien en van welke onderwerpen ze eigenaar zijn.",
  peopleSearch: "Mensen zoeken",
  peopleCount: (n: number): string => plural(n, { one: "# persoon", other: "# personen" }),
  peopleEmpty: "Er is hier nog niemand",
  peopleEmptyBody: "Nodig je collega’s uit zodat verzoeken hen bereiken.",
  peopleNoMatch: "Niemand past bij deze zoekopdracht.",
  inviteTitle: "Mensen uitnodigen",
  inviteEmails: "E-mailadressen",
  inviteEmailsHint: "Eén per regel, of gescheiden door komma’s.",
  accessKind: "Toegang",
  member: "Lid",
  memberHint: "Ziet het hele bedrijf.",
  collaborator: "Gast",
  collaboratorHint: "Ziet alleen de onderwerpen die jij kiest.",
  canSee: "Zichtbare onderwerpen",
  willOwn: "Onderwerpen waarvan ze eigenaar worden",
  sendInvites: "Uitnodigingen versturen",
  sending: "Versturen…",
  invitedCount: (n: number): string =>
    n === 0
      ? "Iedereen zit al in het bedrijf."
      : plural(n, { one: "# persoon uitgenodigd.", other: "# personen uitgenodigd." }),
  adminBadge: "Beheerder",
  invitedBadge: "Uitgenodigd",
  removedBadge: "Verwijderd",
  you: "jij",
  personActions: (name: string): string => `Acties voor ${name}`,
  makeAdmin: "Beheerder maken",
  unmakeAdmin: "Beheerdersrechten intrekken",
  changeAccess: "Toegang wijzigen",
  removePerson: "Uit het bedrijf verwijderen",
  removeTitle: (name: string): string => `${name} uit het bedrijf verwijderen?`,
  removeBody: "Hun aanmeldingen stoppen meteen. Hun open verzoeken gaan naar de andere eigenaren van hun onderwerpen.",
  confirmRemove: "Verwijderen",
  accessTitle: (name: string): string => `Toegang voor ${name}`,
  saveAccess: "Toegang opslaan",
  chooseSubjects: "Kies minstens één onderwerp.",
  joinTitle: "Deelnamelink",
  joinBody: (company: string): string =>
    `Collega’s die deze link openen, kunnen vragen om lid te worden van ${company}.`,
  joinNone: "Er is nog geen deelnamelink.",
  joinCreate: "Deelnamelink maken",
  joinRenew: "Nieuwe link maken",
  joinCopy: "Link kopiëren",
  joinCopied: "Link gekopieerd.",
  joinFailed: "De deelnamelink kon niet worden geladen. Controleer de verbinding en probeer het opnieuw.",
  joinAskAdmin: "Vraag een beheerder om een deelnamelink te maken.",
};
