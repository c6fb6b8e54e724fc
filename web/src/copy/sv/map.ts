import type { CopyGroup } from "../en";

const n_ = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

export const map: CopyGroup<"map"> = {
  mapTitle: "Ämnen",
  mapIntro: "Vart förfrågningar går och vem som äger dem.",
  filter: "Filtrera ämnen",
  addSubject: "Lägg till ämne",
  editOwners: "Redigera ägare",
  empty: "Inga ämnen än",
  emptyBody: "Lägg till det första ämnet så att förfrågningar vet vart de ska.",
  emptyMember: "En administratör lägger upp företagets ämnen.",
  noMatch: "Inget ämne matchar filtret.",
  tree: "Ämnesträd",
  owners: "Ägare",
  fallback: "Ersättare",
  noOwners: "Ingen ägare än",
  noFallback: "Ingen ersättare",
  openCount: (n: number): string =>
    `${n} öppna`,
  openWork: "Öppna förfrågningar",
  nothingOpen: "Inget är öppet här.",
  catchAll: "Samlingsämne",
  catchAllHint: "Förfrågningar som inte passar något ämne hamnar här.",
  pickSubject: "Välj ett ämne till vänster för att se dess ägare och förfrågningar.",
  rename: "Byt namn",
  move: "Flytta",
  moveInto: "Flytta till",
  topLevel: "Översta nivån",
  archive: "Arkivera",
  archiveTitle: (name: string): string =>
    `Arkivera ”${name}”?`,
  checking: "Kontrollerar vad arkiveringen påverkar…",
  archiveCounts: (open: number, done: number): string =>
    `${n_(open, "öppen förfrågan", "öppna förfrågningar")} och ${n_(done, "avslutad förfrågan", "avslutade förfrågningar")}.`,
  archiveInside: (n: number): string =>
    `${n === 1 ? "Ett ämne ligger" : `${n} ämnen ligger`} i det. Flytta eller arkivera ${n === 1 ? "det" : "dem"} först.`,
  archivePrivate: (n: number): string =>
    `${n === 1 ? "En privat förfrågan är fortfarande öppen" : `${n} privata förfrågningar är fortfarande öppna`} här och måste avslutas först.`,
  moveOpenTo: "Flytta öppna förfrågningar till",
  keepOpenHere: "Låt dem ligga kvar (läsbara under Arkiverade)",
  confirmArchive: "Arkivera ämne",
  restore: "Återställ",
  archived: "Arkiverade",
  inviteOwner: "Bjud in en ägare",
  email: "E-postadress",
  sendInvite: "Skicka inbjudan",
  invited: (email: string): string =>
    `Inbjudan skickad till ${email}.`,
  moveUp: (name: string): string =>
    `Flytta upp ${name}`,
  moveDown: (name: string): string =>
    `Flytta ner ${name}`,
  decisionsTitle: "Väntar på ditt beslut",
  placementWants: (person: string, subject: string): string =>
    `${person} vill äga ${subject}`,
  placementNew: (person: string, subject: string): string =>
    `${person} föreslår ett nytt ämne: ${subject}`,
  accept: "Godkänn",
  coOwn: "Äg tillsammans",
  decline: "Avböj",
  splitLead: (subject: string): string =>
    `${subject} samlar olika sorters arbete. Dela upp det i:`,
  createAll: "Skapa alla",
  createOne: (name: string): string =>
    `Skapa ${name}`,
  dismiss: "Avfärda",
  offline: "Ändringar på kartan kräver en anslutning.",
  subjectName: "Ämnets namn",
  owner: "Ägare",
  nobodyYet: "Ingen än",
  inside: "Inuti",
  create: "Skapa ämne",
  save: "Spara",
  cancel: "Avbryt",
  close: "Stäng",
  chooseWhere: "Välj vart förfrågan ska",
  searching: "Letar efter rätt ämne…",
  chooseThis: (name: string): string =>
    `Skicka till ${name}`,
  suggested: (name: string): string =>
    `Föreslaget nytt ämne: ${name}`,
  createSuggested: "Skapa det och skicka förfrågan dit",
  pickAnother: "Välj ett annat",
  editorTitle: "Ägare",
  editorIntro: "Välj vem som äger varje ämne, vem som ersätter och när nyheter kommer.",
  done: "Klar",
  addOwner: "Lägg till ägare",
  removeOwner: (name: string): string =>
    `Ta bort ${name}`,
  primary: "Huvudägare",
  saveOwners: "Spara ägare",
  ownersSaved: "Ägarna sparades.",
  offer: (name: string): string =>
    `${name} avslutar ofta arbete här.`,
  makeOwner: (name: string): string =>
    `Gör ${name} till ägare`,
  cadence: "Leverans",
  cadenceCompany: "På företagets tider",
  cadenceHourly: "Varje timme",
  cadenceDaily: "En gång om dagen",
  makeCatchAll: "Samlingsämne för förfrågningar som inte passar någonstans",
  contextTitle: "I sitt sammanhang",
  sentBy: (name: string): string =>
    `Skickad av ${name}`,
  notRouted: "Inte i något ämne än",
  chooseSubject: "Välj ett ämne",
  siblings: "Närliggande ämnen",
  placementLine: (n: number): string =>
    n === 1 ? "En ny kollega väntar på ditt beslut om var hen passar in." : `${n} nya kollegor väntar på ditt beslut om var de passar in.`,
  openMap: "Visa på kartan",
  setupTitle: "Konfigurera företaget",
  setupIntro: "Beskriv vad företaget arbetar med så föreslår Orvanet ämnen. Du kan ändra dem när som helst på kartan.",
  setupDescribe: "Vad arbetar företaget med?",
  setupPlaceholder: "Försäljning, kundtjänst, fakturor och rekrytering",
  setupSuggest: "Föreslå ämnen",
  setupSuggesting: "Tar fram förslag…",
  setupSuggestions: "Föreslagna ämnen",
  setupNone: "Inga ämnen kunde läsas ut. Försök räkna upp dem, åtskilda med kommatecken.",
  setupAdd: "Lägg till valda ämnen",
  setupAdded: (n: number): string =>
    `${n_(n, "ämne", "ämnen")} har lagts till på kartan.`,
  setupExists: "Finns redan på kartan",
  doneUnsaved: "Vissa ändringar sparades inte. De finns kvar här; vid varje ändring står vad som gick fel."
};
