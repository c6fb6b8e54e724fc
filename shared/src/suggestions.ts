// Suggesting a new subject when work has no fitting one: tidying and checking a proposed name,
// refusing vague names and near-duplicates, the keyword fallback, and likely owners from history.
import { isRecord } from "./records";
import { CATCH_ALL_NAMES, isLanguage } from "./languages";
import { compareCollated } from "./collation";
import { similarWork } from "./ranking";
import {
  DAY_MS,
  HISTORY_DAYS,
  HISTORY_MIN_ITEMS,
  SUBJECT_DEPTH_LIMIT,
  SUGGESTION_MAX,
  formatInstant,
  parseInstant,
  type Area,
  type Item,
  type ItemEvent,
  type Language,
  type Person,
  type SubjectSuggestion,
  type SuggestedOwner,
} from "./records";
import { depthOf, isLeaf } from "./subjects";

// One fixed locale for case mapping wherever names are compared, so every device agrees.
const NAME_LOCALE = "en-US";

// Combining marks belong to the letters of many scripts (Hindi, Thai), so they are kept.
const NOT_NAME_CHAR = /[^\p{L}\p{M}\p{N}\s&+-]/gu;

/** A name as compared: lower-cased, composed, only letters, marks, numbers, "&", "+", "-" and single spaces. */
export function normalizeSubjectName(name: string): string {
  return name.toLocaleLowerCase(NAME_LOCALE).normalize("NFC").replace(NOT_NAME_CHAR, " ").replace(/\s+/gu, " ").trim();
}

const SINGULAR_ENDINGS = ["ies", "es", "s", "er", "en", "ar", "or", "na", "e", "i"].sort((a, b) => b.length - a.length);

function naiveSingular(normalized: string): string {
  return normalized
    .split(" ")
    .map((word) => {
      if (word.length <= 4) return word;
      const ending = SINGULAR_ENDINGS.find((e) => word.endsWith(e));
      return ending ? word.slice(0, -ending.length) : word;
    })
    .join(" ");
}

function editDistance(a: string, b: string): number {
  let prev = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    const row = [i];
    for (let j = 1; j <= b.length; j++) {
      row[j] = Math.min(prev[j]! + 1, row[j - 1]! + 1, prev[j - 1]! + (a[i - 1] === b[j - 1] ? 0 : 1));
    }
    prev = row;
  }
  return prev[b.length]!;
}

/** True when a person would read the two names as the same subject. */
export function similarSubjectNames(a: string, b: string): boolean {
  const na = normalizeSubjectName(a);
  const nb = normalizeSubjectName(b);
  if (na === "" || nb === "") return false;
  if (na === nb || naiveSingular(na) === naiveSingular(nb)) return true;
  const [shorter, longer] = nb.length < na.length ? [nb, na] : [na, nb];
  if (shorter.length >= 4 && ` ${longer} `.includes(` ${shorter} `)) return true;
  if (shorter.length >= 5) return editDistance(shorter, longer) <= (longer.length >= 9 ? 2 : 1);
  return false;
}

/** The tidied name, or null when nothing usable is left. */
export function cleanSuggestionName(raw: unknown): string | null {
  if (typeof raw !== "string") return null;
  const tidy = raw
    .normalize("NFC")
    .replace(/[\p{Cc}\p{Cf}]/gu, " ")
    .replace(NOT_NAME_CHAR, " ")
    .replace(/\s+/gu, " ")
    .replace(/^[-&+\s]+|[-&+\s]+$/gu, "");
  if (tidy === "" || !/\p{L}/u.test(tidy)) return null;
  if (tidy.split(" ").length > 3) return null;
  const first = String.fromCodePoint(tidy.codePointAt(0)!);
  const name = first.toLocaleUpperCase(NAME_LOCALE) + tidy.slice(first.length);
  // Measured after upper-casing, which can lengthen the text ("ß" becomes "SS").
  return name.length > SUGGESTION_MAX ? null : name;
}

const VAGUE_WORDS: ReadonlySet<string> = new Set(
  [
    "general",
    "other",
    "others",
    "misc",
    "miscellaneous",
    "various",
    "stuff",
    "things",
    "thing",
    "everything",
    "else",
    "inbox",
    "unsorted",
    "new",
    "subject",
    "subjects",
    "topic",
    "topics",
    "request",
    "requests",
    "task",
    "tasks",
    "todo",
    "work",
    "question",
    "questions",
    "issue",
    "issues",
    "admin",
    "help",
    "support item",
    "none",
    "unknown",
    "n/a",
    "na",
    "tbd",
    "övrigt",
    "allmänt",
    "diverse",
    "annat",
    "ämne",
    "ärenden",
    "nytt",
    "sonstiges",
    "allgemein",
    "allgemeines",
    "andere",
    "anderes",
    "verschiedenes",
    "thema",
    "divers",
    "général",
    "generale",
    "autres",
    "autre",
    "sujet",
    "altro",
    "altri",
    "varie",
    "vario",
    "argomento",
    "otros",
    "otro",
    "varios",
    "tema",
    "asunto",
    "inne",
    "ogólne",
    "różne",
    "overig",
    "overige",
    "algemeen",
    ...Object.values(CATCH_ALL_NAMES),
  ].map(normalizeSubjectName),
);

function isVague(normalized: string): boolean {
  return VAGUE_WORDS.has(normalized) || normalized.split(" ").every((w) => VAGUE_WORDS.has(w));
}

type SuggestionArea = Pick<Area, "id" | "name" | "parentId" | "archivedAt" | "catchAll">;

/**
 * The live subjects a new subject may sit inside: never a leaf (work would stop reaching it), never the
 * catch-all, and never one whose child would be deeper than the tree allows.
 */
export function suggestionParents<A extends SuggestionArea>(areas: readonly A[]): A[] {
  return areas.filter(
    (a) =>
      a.archivedAt == null && a.catchAll !== true && !isLeaf(areas, a.id) && depthOf(areas, a.id) < SUBJECT_DEPTH_LIMIT,
  );
}

/** The whole check of a proposed subject; null means: suggest nothing. */
export function validSuggestion(
  rawName: unknown,
  rawParentId: unknown,
  areas: readonly SuggestionArea[],
  source: SubjectSuggestion["source"],
): SubjectSuggestion | null {
  const name = cleanSuggestionName(rawName);
  if (name === null) return null;
  if (isVague(normalizeSubjectName(name))) return null;
  const live = areas.filter((a) => a.archivedAt == null);
  if (live.some((a) => similarSubjectNames(a.name, name))) return null;
  let parentId: string | null = null;
  if (rawParentId !== null && rawParentId !== undefined && rawParentId !== "") {
    if (typeof rawParentId !== "string") return null;
    // Depth is judged over the whole list: an archived ancestor still counts as a level.
    if (!suggestionParents(areas).some((a) => a.id === rawParentId)) return null;
    parentId = rawParentId;
  }
  return { name, parentId, source };
}

const BASES: ReadonlySet<string> = new Set(["finished", "claimed", "answered"]);

/** A stored suggestion read back defensively. */
export function readSuggestion(raw: unknown): SubjectSuggestion | null {
  if (!isRecord(raw)) return null;
  const name = cleanSuggestionName(raw.name);
  if (name === null) return null;
  const suggestion: SubjectSuggestion = {
    name,
    parentId: typeof raw.parentId === "string" ? raw.parentId : null,
    source: raw.source === "ai" ? "ai" : "basic",
  };
  if (Array.isArray(raw.owners)) {
    const owners: SuggestedOwner[] = [];
    for (const o of raw.owners) {
      if (owners.length === 3) break;
      if (!isRecord(o) || typeof o.personId !== "string") continue;
      if (typeof o.count !== "number" || !Number.isInteger(o.count) || o.count < 2) continue;
      if (typeof o.basis !== "string" || !BASES.has(o.basis)) continue;
      owners.push({ personId: o.personId, count: o.count, basis: o.basis as SuggestedOwner["basis"] });
    }
    if (owners.length > 0) suggestion.owners = owners;
  }
  return suggestion;
}

/** The item's suggestion if it is still worth showing now, or null. */
export function liveSuggestion(
  item: Pick<Item, "suggestedSubject" | "state" | "areaId">,
  areas: readonly SuggestionArea[],
): SubjectSuggestion | null {
  const s = item.suggestedSubject;
  if (!s) return null;
  const held = item.state === "needs_routing" || item.state === "clarifying";
  const inCatchAll =
    item.state !== "done" && areas.some((a) => a.id === item.areaId && a.archivedAt == null && a.catchAll === true);
  if (!held && !inCatchAll) return null;
  const valid = validSuggestion(s.name, s.parentId, areas, s.source);
  if (!valid) return null;
  return s.owners ? { ...valid, owners: s.owners } : valid;
}

interface KeywordEntry {
  pattern: RegExp;
  names: Readonly<Record<Language, string>>;
}

// A keyword matches as a whole word in any script ("płatność"), in any case, with any run of white
// space where it has a space.
function keywordPattern(keywords: readonly string[]): RegExp {
  const alternatives = keywords.map((k) =>
    k
      .split(" ")
      .map((part) => part.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&"))
      .join("\\s+"),
  );
  return new RegExp(`(?<![\\p{L}\\p{M}\\p{N}])(?:${alternatives.join("|")})(?![\\p{L}\\p{M}\\p{N}])`, "iu");
}

const entry = (keywords: string, names: Record<Language, string>): KeywordEntry => ({
  pattern: keywordPattern(keywords.split(", ")),
  names,
});

// The fallback when model matching is off or unavailable; entries in this order.
const KEYWORD_TABLE: readonly KeywordEntry[] = [
  entry(
    "website, web site, webpage, homepage, landing page, site, web, bug, bugs, 404, checkout page, domain, webbsida, webbplats, hemsida, sajt, webseite, internetseite, site web, site internet, sito, sito web, sitio web, página web, pagina web, strona www, strona internetowa",
    {
      en: "Website",
      sv: "Webbplats",
      de: "Website",
      fr: "Site web",
      it: "Sito web",
      es: "Sitio web",
      pl: "Strona www",
      nl: "Website",
    },
  ),
  entry(
    "invoice, invoices, invoicing, payment, payments, billing, unpaid, faktura, fakturor, fakturan, betalning, betalningar, rechnung, rechnungen, zahlung, zahlungen, facture, factures, paiement, paiements, fattura, fatture, pagamento, pagamenti, factura, facturas, pago, pagos, płatność, płatności, faktury, factuur, facturen, betaling",
    {
      en: "Invoices",
      sv: "Fakturor",
      de: "Rechnungen",
      fr: "Factures",
      it: "Fatture",
      es: "Facturas",
      pl: "Faktury",
      nl: "Facturen",
    },
  ),
  entry(
    "payroll, salary, salaries, wages, payslip, payslips, lön, löner, lönen, lönespec, gehalt, gehälter, lohn, löhne, lohnabrechnung, salaire, salaires, paie, fiche de paie, stipendio, stipendi, busta paga, nómina, nóminas, salario, salarios, wynagrodzenie, wynagrodzenia, pensja, salaris, loonstrook",
    {
      en: "Payroll",
      sv: "Löner",
      de: "Gehälter",
      fr: "Paie",
      it: "Stipendi",
      es: "Nóminas",
      pl: "Wynagrodzenia",
      nl: "Salarissen",
    },
  ),
  entry(
    "lease, rent, landlord, office space, premises, hyra, hyran, hyresvärd, lokal, lokalen, lokaler, miete, vermieter, mietvertrag, büroräume, loyer, bail, propriétaire, locaux, affitto, locali, proprietario, alquiler, arrendamiento, casero, oficina, czynsz, najem, huur, verhuurder, kantoorruimte",
    {
      en: "Premises",
      sv: "Lokaler",
      de: "Räume",
      fr: "Locaux",
      it: "Locali",
      es: "Local",
      pl: "Lokal",
      nl: "Huisvesting",
    },
  ),
  entry(
    "laptop, laptops, password, passwords, wifi, wi-fi, printer, vpn, email account, computer, datorn, dator, lösenord, skrivare, skrivaren, passwort, drucker, rechner, mot de passe, imprimante, ordinateur, stampante, computer portatile, contraseña, impresora, ordenador, hasło, drukarka, wachtwoord",
    { en: "IT", sv: "IT", de: "IT", fr: "Informatique", it: "Informatica", es: "Informática", pl: "IT", nl: "IT" },
  ),
  entry(
    "hiring, recruit, recruiting, recruitment, job ad, job posting, candidate, candidates, interview, rekrytering, rekrytera, kandidat, kandidater, anställningsintervju, platsannons, bewerber, bewerbung, stellenanzeige, einstellung, recrutement, candidat, candidats, entretien d embauche, assunzione, assunzioni, candidato, candidati, colloquio, contratación, candidatos, entrevista, rekrutacja, kandydat, werving, sollicitant, vacature",
    {
      en: "Hiring",
      sv: "Rekrytering",
      de: "Recruiting",
      fr: "Recrutement",
      it: "Assunzioni",
      es: "Contratación",
      pl: "Rekrutacja",
      nl: "Werving",
    },
  ),
  entry(
    "insurance, insurer, policy renewal, försäkring, försäkringen, försäkringar, versicherung, versicherungen, assurance, assurances, assicurazione, assicurazioni, seguro, seguros, aseguradora, ubezpieczenie, ubezpieczenia, verzekering, verzekeringen",
    {
      en: "Insurance",
      sv: "Försäkringar",
      de: "Versicherungen",
      fr: "Assurances",
      it: "Assicurazioni",
      es: "Seguros",
      pl: "Ubezpieczenia",
      nl: "Verzekeringen",
    },
  ),
  entry(
    "instagram, facebook, linkedin, tiktok, social media, socials, sociala medier, soziale medien, réseaux sociaux, social network, redes sociales, media społecznościowe, sociale media",
    {
      en: "Social media",
      sv: "Sociala medier",
      de: "Social Media",
      fr: "Réseaux sociaux",
      it: "Social media",
      es: "Redes sociales",
      pl: "Social media",
      nl: "Sociale media",
    },
  ),
];

/** A top-level suggestion from the keyword table; the first entry in table order that matches decides. */
export function basicSuggestion(
  body: string,
  language: unknown,
  areas: readonly SuggestionArea[],
): SubjectSuggestion | null {
  if (typeof body !== "string") return null;
  const lang: Language = isLanguage(language) ? language : "en";
  const hit = KEYWORD_TABLE.find((e) => e.pattern.test(body));
  return hit ? validSuggestion(hit.names[lang], null, areas, "basic") : null;
}

type Basis = SuggestedOwner["basis"];
const BASIS_ORDER: readonly Basis[] = ["finished", "claimed", "answered"];

/** Up to three people who dealt with similar work in the last 90 days. */
export function historyOwnersFrom(
  text: string,
  work: readonly Item[],
  events: readonly ItemEvent[],
  people: readonly Person[],
  now: string = formatInstant(Date.now()),
  excludeItemId: string | null = null,
): SuggestedOwner[] {
  const nowMs = parseInstant(now);
  if (nowMs === null) return [];
  const since = nowMs - HISTORY_DAYS * DAY_MS;
  const recent = (instant: string) => {
    const t = parseInstant(instant);
    return t !== null && t >= since;
  };

  const similar = new Map<string, Item>();
  for (const item of work) {
    if (item.id === excludeItemId || similar.has(item.id)) continue;
    if (item.visibility != null && item.visibility !== "public") continue;
    if (item.type === "fyi" || !recent(item.createdAt)) continue;
    if (similarWork(text, item.body)) similar.set(item.id, item);
  }
  if (similar.size < 2) return [];

  const eligible = new Set(
    people.filter((p) => p.deactivatedAt == null && (p.membershipKind ?? "member") === "member").map((p) => p.id),
  );

  const tally = new Map<string, { total: Set<string>; by: Record<Basis, Set<string>> }>();
  for (const event of events) {
    const item = similar.get(event.itemId);
    const actor = event.actorId;
    if (!item || actor === null || !eligible.has(actor) || !recent(event.createdAt)) continue;
    let basis: Basis | null = null;
    if (event.kind === "claimed") basis = "claimed";
    else if (event.kind === "closed" && item.state === "done" && actor !== item.senderId) basis = "finished";
    else if (event.kind === "reply" && actor !== item.senderId) basis = "answered";
    if (basis === null) continue;
    let t = tally.get(actor);
    if (!t)
      tally.set(
        actor,
        (t = { total: new Set(), by: { finished: new Set(), claimed: new Set(), answered: new Set() } }),
      );
    t.total.add(item.id);
    t.by[basis].add(item.id);
  }

  const owners: (SuggestedOwner & { total: number })[] = [];
  for (const [personId, t] of tally) {
    if (t.total.size < HISTORY_MIN_ITEMS) continue;
    let basis: Basis = "finished";
    for (const b of BASIS_ORDER) if (t.by[b].size > t.by[basis].size) basis = b;
    owners.push({ personId, count: t.by[basis].size, basis, total: t.total.size });
  }
  owners.sort((a, b) => b.total - a.total || b.count - a.count || compareCollated(a.personId, b.personId));
  return owners.slice(0, 3).map(({ personId, count, basis }) => ({ personId, count, basis }));
}
