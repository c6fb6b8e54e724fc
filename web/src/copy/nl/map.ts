import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const map: CopyGroup<"map"> = {
  mapTitle: "Onderwerpen",
  mapIntro: "Waar verzoeken naartoe gaan en wie ze beheert.",
  filter: "Onderwerpen filteren",
  addSubject: "Onderwerp toevoegen",
  editOwners: "Eigenaren bewerken",
  empty: "Nog geen onderwerpen",
  emptyBody: "Voeg het eerste onderwerp toe, zodat verzoeken weten waar ze heen moeten.",
  emptyMember: "Een beheerder richt de onderwerpen van dit bedrijf in.",
  noMatch: "Geen onderwerp past bij dit filter.",
  tree: "Onderwerpenboom",
  owners: "Eigenaren",
  fallback: "Vervanger",
  noOwners: "Nog geen eigenaar",
  noFallback: "Geen vervanger",
  openCount: (n: number): string => plural(n, { one: "# open", other: "# open" }),
  openWork: "Open verzoeken",
  nothingOpen: "Hier staat niets open.",
  catchAll: "Verzamelonderwerp",
  catchAllHint: "Verzoeken die bij geen onderwerp passen, komen hier terecht.",
  pickSubject: "Kies links een onderwerp om de eigenaren en verzoeken te zien.",
  rename: "Naam wijzigen",
  move: "Verplaatsen",
  moveInto: "Verplaatsen naar",
  topLevel: "Bovenste niveau",
  archive: "Archiveren",
  archiveTitle: (name: string): string =>
    `‘${name}’ archiveren?`,
  checking: "Nagaan wat archiveren raakt…",
  archiveCounts: (open: number, done: number): string =>
    `${plural(open, { one: "# open verzoek", other: "# open verzoeken" })} en ${plural(done, { one: "# afgerond verzoek", other: "# afgeronde verzoeken" })}.`,
  archiveInside: (n: number): string =>
    plural(n, { one: "Er zit # onderwerp in. Verplaats of archiveer het eerst.", other: "Er zitten # onderwerpen in. Verplaats of archiveer ze eerst." }),
  archivePrivate: (n: number): string =>
    plural(n, { one: "# privéverzoek staat hier nog open en moet eerst worden afgerond.", other: "# privéverzoeken staan hier nog open en moeten eerst worden afgerond." }),
  moveOpenTo: "Open verzoeken verplaatsen naar",
  keepOpenHere: "Hier laten (leesbaar onder Gearchiveerd)",
  confirmArchive: "Onderwerp archiveren",
  restore: "Herstellen",
  archived: "Gearchiveerd",
  inviteOwner: "Een eigenaar uitnodigen",
  email: "E-mailadres",
  sendInvite: "Uitnodiging versturen",
  invited: (email: string): string =>
    `Uitnodiging verstuurd naar ${email}.`,
  moveUp: (name: string): string =>
    `${name} omhoog`,
  moveDown: (name: string): string =>
    `${name} omlaag`,
  decisionsTitle: "Wacht op jouw beslissing",
  placementWants: (person: string, subject: string): string =>
    `${person} wil eigenaar worden van ${subject}`,
  placementNew: (person: string, subject: string): string =>
    `${person} stelt een nieuw onderwerp voor: ${subject}`,
  accept: "Accepteren",
  coOwn: "Mede-eigenaar",
  decline: "Afwijzen",
  splitLead: (subject: string): string =>
    `${subject} verzamelt verschillende soorten werk. Opsplitsen in:`,
  createAll: "Alles aanmaken",
  createOne: (name: string): string =>
    `${name} aanmaken`,
  dismiss: "Negeren",
  offline: "Wijzigingen aan de kaart hebben een verbinding nodig.",
  subjectName: "Naam van het onderwerp",
  owner: "Eigenaar",
  nobodyYet: "Nog niemand",
  inside: "Binnen",
  create: "Onderwerp aanmaken",
  save: "Opslaan",
  cancel: "Annuleren",
  close: "Sluiten",
  chooseWhere: "Kies waar dit verzoek heen gaat",
  searching: "Het juiste onderwerp wordt gezocht…",
  chooseThis: (name: string): string =>
    `Naar ${name} sturen`,
  suggested: (name: string): string =>
    `Voorgesteld nieuw onderwerp: ${name}`,
  createSuggested: "Aanmaken en het verzoek erheen sturen",
  pickAnother: "Een ander kiezen",
  editorTitle: "Eigenaren",
  editorIntro: "Kies wie elk onderwerp beheert, wie vervangt en wanneer nieuws binnenkomt.",
  done: "Klaar",
  addOwner: "Eigenaar toevoegen",
  removeOwner: (name: string): string =>
    `${name} verwijderen`,
  primary: "Hoofdeigenaar",
  saveOwners: "Eigenaren opslaan",
  ownersSaved: "Eigenaren opgeslagen.",
  offer: (name: string): string =>
    `${name} rondt hier vaak werk af.`,
  makeOwner: (name: string): string =>
    `${name} eigenaar maken`,
  cadence: "Bezorging",
  cadenceCompany: "Op de tijden van het bedrijf",
  cadenceHourly: "Elk uur",
  cadenceDaily: "Eén keer per dag",
  makeCatchAll: "Verzamelonderwerp voor verzoeken die nergens passen",
  contextTitle: "In context",
  sentBy: (name: string): string =>
    `Verstuurd door ${name}`,
  notRouted: "Nog niet in een onderwerp",
  chooseSubject: "Kies een onderwerp",
  siblings: "Onderwerpen ernaast",
  placementLine: (n: number): string =>
    plural(n, { one: "Een nieuwe collega wacht op jouw beslissing over waar die past.", other: "# nieuwe collega’s wachten op jouw beslissing over waar ze passen." }),
  openMap: "Bekijken op de kaart",
  setupTitle: "Bedrijf inrichten",
  setupIntro: "Beschrijf waar het bedrijf aan werkt en Orvanet stelt onderwerpen voor. Je kunt ze altijd aanpassen op de kaart.",
  setupDescribe: "Waar werkt het bedrijf aan?",
  setupPlaceholder: "Verkoop, klantenservice, facturen en werving",
  setupSuggest: "Onderwerpen voorstellen",
  setupSuggesting: "Voorstellen maken…",
  setupSuggestions: "Voorgestelde onderwerpen",
  setupNone: "Daar konden geen onderwerpen uit worden gehaald. Noem ze, gescheiden door komma’s.",
  setupAdd: "Gekozen onderwerpen toevoegen",
  setupAdded: (n: number): string => plural(n, { one: "# onderwerp toegevoegd aan de kaart.", other: "# onderwerpen toegevoegd aan de kaart." }),
  setupExists: "Staat al op de kaart",
  sentByYou: "Verstuurd door jou"
};
