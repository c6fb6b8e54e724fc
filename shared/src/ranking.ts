// Deterministic text ranking of subjects: by the words of a subject's name, brand and aliases, by shared
// concepts, by routing corrections people made (learned examples) and by work completed in a subject
// before (outcome evidence). The client and the service rank with the same rules.
import {
  BODY_MAX,
  DAY_MS,
  ROUTING_CONTEXT_LIMIT,
  ROUTING_RETENTION_DAYS,
  ROUTING_STORE_LIMIT,
  compareCodeUnits,
  cutToUnits,
  parseInstant,
  type Area,
  type RoutingExample,
} from "./records";
import { compareCollated } from "./collation";
import {
  closeTokens,
  isConceptToken,
  normalizeText,
  overlapOf,
  reserveFeatureCache,
  textFeatures,
  unionSize,
  type TextFeatures,
} from "./text-features";

export type { TextFeatures } from "./text-features";

export type RankReason = "words" | "meaning" | "learned" | "completed";

export interface SubjectRank {
  areaId: string;
  score: number;
  reason: RankReason;
  /** The text or the evidence disagrees; the score is held at 0.60 or below. */
  conflicting: boolean;
  /** The learned or outcome evidence itself disagrees. */
  evidenceConflict: boolean;
}

export type RankSubject = Pick<Area, "id" | "name" | "aliases" | "brand">;

/** An example to learn from; source "completion" marks outcome evidence, anything else a correction. */
export interface RankExample {
  body: string;
  areaId: string;
  source?: string;
}

const RETENTION_MS = ROUTING_RETENTION_DAYS * DAY_MS;
const CONFLICT_CAP = 0.6;
/** The confidence at or above which a ranking counts as a match. */
export const DELIVER_THRESHOLD = 0.65;
const DOMINANT_LEARNED = 0.86;
const OUTRANKED_CAP = 0.35;
const LEARNED_SIMILARITY = 0.45;
const LEARNED_CLOSENESS = 0.15;
const OUTCOME_SIMILARITY = 0.6;
const OUTCOME_MIN_VALUES = 3;

/** True when two texts describe the same work. */
export function similarWork(a: string, b: string): boolean {
  const fa = textFeatures(a);
  const fb = textFeatures(b);
  const common = overlapOf(fa.all, fb.all);
  if (common.hasConcept || common.words >= 2) return true;
  return common.words === 1 && (fa.all.size <= 2 || fb.all.size <= 2);
}

function termsOf(subject: RankSubject): string[] {
  const terms = [subject.name];
  if (typeof subject.brand === "string" && subject.brand !== "")
    terms.push(subject.brand, `${subject.brand} ${subject.name}`);
  return terms.concat(subject.aliases ?? []);
}

interface TermScore {
  score: number;
  exact: boolean;
  meaning: number;
}

function scoreTerm(
  input: TextFeatures,
  spacedInput: string,
  inputWords: readonly string[],
  target: TextFeatures,
): TermScore {
  const common = overlapOf(input.all, target.all);
  const clean = target.clean;
  const singleWord = clean !== "" && !clean.includes(" ");
  const exact =
    clean !== "" &&
    (spacedInput.includes(` ${clean} `) || (singleWord && inputWords.some((w) => closeTokens(w, clean))));

  // A name leads with its identity: a hit on a long leading word outweighs proportional scoring.
  const leading = clean.split(" ")[0]!;
  const distinctive =
    leading.length >= 6 && common.tokens.some((t) => !isConceptToken(t) && closeTokens(t, leading)) ? 0.7 : 0;

  const size = target.all.size;
  let lexical: number;
  if ((exact && !singleWord) || (size >= 2 && common.size === size)) lexical = 1;
  else if (exact) lexical = 0.85;
  else lexical = Math.max(distinctive, Math.min(0.6, size === 0 ? 0 : common.size / size));

  let sharesConcept = false;
  for (const c of input.concepts) if (target.concepts.has(c)) sharesConcept = true;
  const meaning = sharesConcept ? 0.92 * (common.size / Math.max(1, size)) : 0;
  return { score: Math.max(lexical, meaning), exact, meaning };
}

function similarity(a: TextFeatures, b: TextFeatures): number {
  return overlapOf(a.all, b.all).size / Math.max(1, unionSize(a.all, b.all));
}

/** Every subject scored for the text, best first. */
export function semanticRank(
  body: string,
  subjects: readonly RankSubject[],
  examples: readonly RankExample[] = [],
): SubjectRank[] {
  const termLists = subjects.map(termsOf);
  let texts = examples.length + 1;
  for (const terms of termLists) texts += terms.length;
  reserveFeatureCache(texts);
  const input = textFeatures(body);
  const inputWords = [...input.all].filter((t) => !isConceptToken(t));
  const spacedInput = ` ${input.clean} `;

  const ranked: SubjectRank[] = subjects.map((subject, index) => {
    const rank: SubjectRank = {
      areaId: subject.id,
      score: 0,
      reason: "words",
      conflicting: input.negated,
      evidenceConflict: false,
    };
    for (const term of termLists[index]!) {
      const t = scoreTerm(input, spacedInput, inputWords, textFeatures(term));
      if (t.score > rank.score) {
        rank.score = t.score;
        rank.reason = t.meaning > 0 && !t.exact ? "meaning" : "words";
      }
    }
    return rank;
  });
  const rankedIds = new Set(ranked.map((r) => r.areaId));

  // Learned evidence: corrections people made for similar texts.
  const learned = new Map<string, number>();
  const correctedByWords = new Set<string>();
  if (!input.negated) {
    const corrections = examples.filter((e) => e.source !== "completion");
    for (const example of selectWith(input, corrections)) {
      if (!rankedIds.has(example.areaId)) continue;
      const known = textFeatures(example.body);
      if (known.negated) continue;
      const common = overlapOf(input.all, known.all);
      const sim = common.size / Math.max(1, unionSize(input.all, known.all));
      // A single common word never teaches a route.
      if (!(common.hasConcept || common.size >= 2) || sim < LEARNED_SIMILARITY) continue;
      learned.set(example.areaId, Math.max(learned.get(example.areaId) ?? 0, 0.76 + 0.22 * sim));
      if (known.clean === input.clean || common.hasWord) correctedByWords.add(example.areaId);
    }
  }

  const order = [...learned].sort((a, b) => b[1] - a[1]);
  const best = order[0];
  let conflict = false;
  if (best) {
    const [bestId, bestScore] = best;
    conflict =
      order.slice(1).some(([, s]) => bestScore - s < LEARNED_CLOSENESS) ||
      (!correctedByWords.has(bestId) && ranked.some((r) => r.areaId !== bestId && r.score >= DELIVER_THRESHOLD));
  }
  for (const r of ranked) {
    if (best && !conflict && best[1] >= DOMINANT_LEARNED && r.areaId !== best[0])
      r.score = Math.min(r.score, OUTRANKED_CAP);
    const own = learned.get(r.areaId);
    if (own !== undefined) {
      r.score = Math.max(r.score, own);
      r.reason = "learned";
    }
    if (conflict) {
      r.conflicting = true;
      r.evidenceConflict = true;
    }
    if (r.conflicting) r.score = Math.min(r.score, CONFLICT_CAP);
  }

  // Outcome evidence never overrides a match on the current subjects or an explicit correction.
  if (!input.negated && learned.size === 0 && !ranked.some((r) => r.score >= DELIVER_THRESHOLD)) {
    const outcomes = new Map<string, string[]>();
    for (const e of examples) {
      if (e.source !== "completion") continue;
      const list = outcomes.get(e.areaId);
      if (list) list.push(e.body);
      else outcomes.set(e.areaId, [e.body]);
    }
    let completed = 0;
    for (const r of ranked) {
      const values = (outcomes.get(r.areaId) ?? [])
        .map((known) => routingSimilarity(body, known))
        .filter((v) => v >= OUTCOME_SIMILARITY);
      if (values.length < OUTCOME_MIN_VALUES) continue;
      r.score = Math.max(r.score, 0.76 + 0.06 * Math.max(...values));
      r.reason = "completed";
      completed++;
    }
    if (completed > 1) {
      for (const r of ranked) {
        r.conflicting = true;
        r.evidenceConflict = true;
        r.score = Math.min(r.score, CONFLICT_CAP);
      }
    }
  }

  return ranked.sort((a, b) => b.score - a.score || compareCollated(a.areaId, b.areaId));
}

function selectWith<T extends RankExample>(input: TextFeatures, examples: readonly T[]): T[] {
  const scored: { example: T; score: number }[] = [];
  for (const example of examples) {
    const score = similarity(input, textFeatures(example.body));
    if (score > 0) scored.push({ example, score });
  }
  scored.sort((a, b) => b.score - a.score);
  const chosen: T[] = [];
  const taken = new Set<number>();
  const subjects = new Set<string>();
  scored.forEach(({ example }, i) => {
    if (chosen.length >= ROUTING_CONTEXT_LIMIT || subjects.has(example.areaId)) return;
    subjects.add(example.areaId);
    chosen.push(example);
    taken.add(i);
  });
  for (let i = 0; i < scored.length && chosen.length < ROUTING_CONTEXT_LIMIT; i++) {
    if (!taken.has(i)) chosen.push(scored[i]!.example);
  }
  return chosen;
}

/** At most 20 examples for a matcher: the best of each subject first, then the next best. */
export function selectRoutingExamples<T extends RankExample>(body: string, examples: readonly T[]): T[] {
  return selectWith(textFeatures(body), examples);
}

/** How alike two texts are, from 0 to 1; 0 unless they share at least two words and neither is negated. */
export function routingSimilarity(body: string, knownBody: string): number {
  const a = textFeatures(body);
  const b = textFeatures(knownBody);
  if (a.negated || b.negated) return 0;
  const common = overlapOf(a.all, b.all);
  if (common.words < 2) return 0;
  return common.size / Math.max(1, unionSize(a.all, b.all));
}

/** The stored examples a matcher of this scope may use now: live subjects, the last 90 days, one per item. */
export function scopedRoutingExamples(
  examples: readonly RoutingExample[],
  companyId: string,
  activeAreaIds: Iterable<string>,
  now: string,
  body?: string | null,
): RoutingExample[] {
  const nowMs = parseInstant(now);
  if (nowMs === null) return [];
  const latest = new Map<string, RoutingExample>();
  for (const e of examples) {
    if (e.companyId !== companyId) continue;
    const t = parseInstant(e.updatedAt);
    if (t === null || t > nowMs || nowMs - t > RETENTION_MS) continue;
    const seen = latest.get(e.sourceId);
    if (!seen || compareCodeUnits(e.updatedAt, seen.updatedAt) >= 0) latest.set(e.sourceId, e);
  }
  const active = new Set(activeAreaIds);
  const kept = [...latest.values()]
    .filter((e) => active.has(e.areaId))
    .sort((a, b) => compareCodeUnits(b.updatedAt, a.updatedAt))
    .slice(0, ROUTING_STORE_LIMIT);
  if (body === undefined || body === null) return kept.slice(0, ROUTING_CONTEXT_LIMIT);
  return selectRoutingExamples(body, kept);
}

/** The stored examples after learning that the evidence's item went to its subject. */
export function recordRoutingExample(
  examples: readonly RoutingExample[],
  evidence: RoutingExample,
  now: string,
): RoutingExample[] {
  const sameScope = (e: RoutingExample) => e.companyId === evidence.companyId;
  if (
    examples.some(
      (e) => sameScope(e) && e.sourceId === evidence.sourceId && compareCodeUnits(e.updatedAt, evidence.updatedAt) > 0,
    )
  ) {
    return examples as RoutingExample[];
  }
  const nowMs = parseInstant(now);
  // Without a clock reading the window cannot be judged; dropping the scope's examples would lose them.
  if (nowMs === null) return examples as RoutingExample[];
  const others = examples.filter((e) => !sameScope(e));
  const scope = examples.filter((e) => {
    if (!sameScope(e) || e.sourceId === evidence.sourceId) return false;
    const t = parseInstant(e.updatedAt);
    return t !== null && t <= nowMs && nowMs - t <= RETENTION_MS;
  });
  scope.push({ ...evidence, body: cutToUnits(evidence.body, BODY_MAX) });
  scope.sort((a, b) => compareCodeUnits(b.updatedAt, a.updatedAt));
  return others.concat(scope.slice(0, ROUTING_STORE_LIMIT));
}

/** A completed item offered as outcome evidence (service side). */
export interface CompletionRow {
  body: string;
  areaId: string;
  sourceId: string;
  senderId: string;
}

export interface OutcomeExample extends CompletionRow {
  source: "completion";
}

/**
 * Outcome evidence for a text: only when no correction is close, and exactly one subject has enough
 * completed similar work from more than one sender, so that no ordering of the context chooses a winner.
 */
export function completedRoutingExamples(
  body: string,
  rows: readonly CompletionRow[],
  corrections: readonly { body: string }[],
): OutcomeExample[] {
  if (corrections.some((c) => routingSimilarity(body, c.body) >= LEARNED_SIMILARITY)) return [];
  const groups = new Map<string, Map<string, CompletionRow>>();
  for (const row of rows) {
    if (routingSimilarity(body, row.body) < OUTCOME_SIMILARITY) continue;
    let group = groups.get(row.areaId);
    if (!group) groups.set(row.areaId, (group = new Map()));
    if (!group.has(row.sourceId)) group.set(row.sourceId, row);
  }
  const eligible = [...groups.values()]
    .map((g) => [...g.values()])
    .filter(
      (g) =>
        g.length >= OUTCOME_MIN_VALUES &&
        new Set(g.map((r) => r.senderId)).size >= 2 &&
        new Set(g.map((r) => normalizeText(r.body))).size >= 2,
    );
  if (eligible.length !== 1) return [];
  return eligible[0]!.slice(0, OUTCOME_MIN_VALUES).map((r) => ({
    body: cutToUnits(r.body, BODY_MAX),
    areaId: r.areaId,
    sourceId: r.sourceId,
    senderId: r.senderId,
    source: "completion",
  }));
}

/** The evidence handed to a matcher: never a partial group of outcomes. */
export function routingEvidenceContext<C, O>(corrections: readonly C[], outcomes: readonly O[]): (C | O)[] {
  if (corrections.length + outcomes.length <= ROUTING_CONTEXT_LIMIT) return [...corrections, ...outcomes];
  return corrections.slice(0, ROUTING_CONTEXT_LIMIT);
}
