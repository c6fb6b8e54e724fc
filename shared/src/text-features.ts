// Text features for subject ranking: normalised text, shared concepts across English, Swedish and
// Spanish, word tokens, negation, and the closeness and overlap of token sets.

export interface TextFeatures {
  /** The normalised text, bracketed spans removed. */
  clean: string;
  /** Concept tokens found, in the order first added. */
  concepts: Set<string>;
  /** Concept tokens followed by word tokens. */
  all: Set<string>;
  negated: boolean;
}

// Word tokens hold only letters and numbers, so the colon keeps a concept token distinct from any word.
const CONCEPT_PREFIX = "concept:";

export function isConceptToken(token: string): boolean {
  return token.startsWith(CONCEPT_PREFIX);
}

// Phrases are already in normalised form and match as whole words.
const CONCEPT_TABLE: ReadonlyArray<readonly [string, readonly string[]]> = [
  [
    "hiring",
    [
      "hiring",
      "hire",
      "recruit",
      "recruiting",
      "recruitment",
      "candidate",
      "candidates",
      "new employee",
      "job vacancy",
      "rekrytering",
      "rekrytera",
      "anstalla",
      "anstallning",
      "kandidat",
      "contratar",
      "contratacion",
      "reclutar",
      "reclutamiento",
      "candidato",
      "nueva persona",
    ],
  ],
  [
    "advertising",
    [
      "ad spend",
      "ads",
      "advertising",
      "advert",
      "adverts",
      "advertisement",
      "paid campaign",
      "google ads",
      "meta ads",
      "facebook ads",
      "annonser",
      "annons",
      "annonsering",
      "annonsbudget",
      "reklam",
      "publicidad",
      "anuncios",
      "anuncio",
      "campana publicitaria",
    ],
  ],
  [
    "billing",
    [
      "invoice",
      "invoices",
      "invoicing",
      "billing",
      "accounts payable",
      "accounts receivable",
      "faktura",
      "fakturor",
      "fakturering",
      "factura",
      "facturas",
      "facturacion",
    ],
  ],
  ["payment", ["payment", "payments", "betalning", "betala", "pago", "pagos", "pagar", "cobro"]],
  [
    "shipping",
    [
      "shipping",
      "delivery",
      "deliveries",
      "shipment",
      "freight",
      "logistics",
      "leverans",
      "leveranser",
      "frakt",
      "envio",
      "envios",
      "entrega",
      "entregas",
      "logistica",
    ],
  ],
  [
    "returns",
    [
      "refund",
      "refunds",
      "return",
      "returns",
      "aterbetalning",
      "retur",
      "returer",
      "devolucion",
      "devoluciones",
      "reembolso",
    ],
  ],
  ["stock", ["stock", "inventory", "warehouse", "lager", "lagerstatus", "inventario", "existencias", "almacen"]],
  [
    "supplier",
    ["supplier", "suppliers", "vendor", "vendors", "leverantor", "leverantorer", "proveedor", "proveedores"],
  ],
  ["contracts", ["contract", "contracts", "agreement", "agreements", "avtal", "kontrakt", "contrato", "contratos"]],
  [
    "support",
    [
      "customer questions",
      "customer support",
      "customer service",
      "support",
      "kundfragor",
      "kundservice",
      "kundsupport",
      "atencion al cliente",
      "soporte",
      "preguntas de clientes",
    ],
  ],
  [
    "website",
    [
      "website",
      "webshop",
      "web site",
      "online store",
      "hemsida",
      "webbplats",
      "webbutik",
      "sitio web",
      "pagina web",
      "tienda online",
    ],
  ],
  [
    "booking",
    [
      "booking",
      "bookings",
      "appointment",
      "appointments",
      "scheduling",
      "bokning",
      "boka",
      "tidsbokning",
      "cita",
      "citas",
      "reserva",
      "reservas",
    ],
  ],
  [
    "payroll",
    [
      "payroll",
      "salary",
      "salaries",
      "wages",
      "lon",
      "loner",
      "loneutbetalning",
      "nomina",
      "nominas",
      "salario",
      "salarios",
    ],
  ],
  [
    "repair",
    [
      "repair",
      "repairs",
      "maintenance",
      "underhall",
      "reparation",
      "reparera",
      "reparacion",
      "reparaciones",
      "mantenimiento",
    ],
  ],
  ["accounting", ["accounting", "bookkeeping", "bokforing", "redovisning", "contabilidad"]],
  ["design", ["design", "branding", "graphic", "grafisk", "varumarke", "diseno", "identidad visual"]],
];

interface Phrase {
  spaced: string;
  firstWord: string;
}

// Within a concept, longest phrase first; equal lengths keep table order (the sort is stable).
const CONCEPTS: ReadonlyArray<{ token: string; phrases: readonly Phrase[] }> = CONCEPT_TABLE.map(([name, phrases]) => ({
  token: CONCEPT_PREFIX + name,
  phrases: [...phrases]
    .sort((a, b) => b.length - a.length)
    .map((p) => ({ spaced: ` ${p} `, firstWord: p.split(" ")[0]! })),
}));

const STOP_WORDS: ReadonlySet<string> = new Set(
  (
    "paid today tomorrow now next week monday tuesday wednesday thursday friday a an and are as at be by can could do " +
    "for from have i in is it me my need needs of on or our please the this to we will with would you your person people " +
    "another someone something help check about get make want jag vi du en ett och att det som till fran med kan behover " +
    "snalla alguien necesito necesitamos una uno un el la los las de del que por para con favor revisar"
  ).split(" "),
);

const NEGATION_WORDS: readonly string[] = [
  "not",
  "no",
  "never",
  "without",
  "inte",
  "ej",
  "aldrig",
  "utan",
  "sin",
  "nunca",
];

/** Compatibility decomposition, marks dropped, lower-cased, runs of other characters as one space. */
export function normalizeText(text: string): string {
  return text
    .normalize("NFKD")
    .replace(/\p{M}+/gu, "")
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, " ")
    .trim();
}

function computeFeatures(text: string): TextFeatures {
  const clean = normalizeText(text.replace(/\{[^}]*\}/g, " ").replace(/\[[^\]]*\]/g, " "));
  const words = clean === "" ? [] : clean.split(" ");
  const present = new Set(words);
  const concepts = new Set<string>();
  let copy = ` ${clean} `;
  for (const concept of CONCEPTS) {
    for (const phrase of concept.phrases) {
      if (!present.has(phrase.firstWord) || !copy.includes(phrase.spaced)) continue;
      concepts.add(concept.token);
      copy = copy.split(phrase.spaced).join(" ");
    }
  }
  const all = new Set<string>(concepts);
  for (const word of copy.split(" ")) {
    if (word.length <= 2 || STOP_WORDS.has(word)) continue;
    all.add(word.length > 4 && word.endsWith("s") ? word.slice(0, -1) : word);
  }
  // Whole words of the normalised text: a negation word next to a non-ASCII letter ("pełno") is no negation.
  const negated = NEGATION_WORDS.some((w) => present.has(w));
  return { clean, concepts, all, negated };
}

// Subject names and aliases are ranked again for every request; their features are kept for reuse, the least
// recently used leaving first. The cache grows to hold a whole ranking's texts, so a large subject set stays warm.
// Callers never mutate features, so cached sets can be shared.
const cache = new Map<string, TextFeatures>();
const MIN_CACHE = 8192;
let cacheLimit = MIN_CACHE;

/** Makes room for at least this many texts (one ranking's subjects, aliases and examples). */
export function reserveFeatureCache(texts: number): void {
  const wanted = Math.ceil(texts * 1.25) + 64;
  if (wanted > cacheLimit) cacheLimit = wanted;
}

export function textFeatures(text: string): TextFeatures {
  const hit = cache.get(text);
  if (hit) {
    // Most recently used moves to the end, so eviction from the front takes the coldest.
    cache.delete(text);
    cache.set(text, hit);
    return hit;
  }
  const features = computeFeatures(typeof text === "string" ? text : "");
  cache.set(text, features);
  if (cache.size > cacheLimit) cache.delete(cache.keys().next().value as string);
  return features;
}

/** At most one insertion, deletion or substitution apart. */
function oneEditApart(a: string, b: string): boolean {
  if (Math.abs(a.length - b.length) > 1) return false;
  let i = 0;
  let j = 0;
  let edits = 0;
  while (i < a.length && j < b.length) {
    if (a[i] === b[j]) {
      i++;
      j++;
      continue;
    }
    if (++edits > 1) return false;
    if (a.length > b.length) i++;
    else if (b.length > a.length) j++;
    else {
      i++;
      j++;
    }
  }
  return edits + (a.length - i) + (b.length - j) <= 1;
}

export function closeTokens(a: string, b: string): boolean {
  if (a === b) return true;
  if (a.length < 5 || b.length < 5 || isConceptToken(a) || isConceptToken(b)) return false;
  return oneEditApart(a, b);
}

export interface Overlap {
  /** Tokens of A, in A's order, that are in B or close to a token of B. */
  tokens: string[];
  /** How many tokens the overlap covers, counting each token of B once: several misspellings of one word are one match. */
  size: number;
  /** The same count for word tokens only. */
  words: number;
  hasConcept: boolean;
  hasWord: boolean;
}

export function overlapOf(a: ReadonlySet<string>, b: ReadonlySet<string>): Overlap {
  const tokens: string[] = [];
  const covered = new Set<string>();
  let wordsOfA = 0;
  let hasConcept = false;
  for (const token of a) {
    let hit = false;
    if (b.has(token)) {
      covered.add(token);
      hit = true;
    } else if (!isConceptToken(token) && token.length >= 5) {
      for (const other of b) {
        if (closeTokens(token, other)) {
          covered.add(other);
          hit = true;
        }
      }
    }
    if (!hit) continue;
    tokens.push(token);
    if (isConceptToken(token)) hasConcept = true;
    else wordsOfA++;
  }
  let coveredWords = 0;
  for (const t of covered) if (!isConceptToken(t)) coveredWords++;
  const words = Math.min(wordsOfA, coveredWords);
  const concepts = tokens.length - wordsOfA;
  return { tokens, size: concepts + words, words, hasConcept, hasWord: wordsOfA > 0 };
}

/** Size of the union of two token sets, by exact token. */
export function unionSize(a: ReadonlySet<string>, b: ReadonlySet<string>): number {
  let n = a.size;
  for (const t of b) if (!a.has(t)) n++;
  return n;
}
