// Subject records kept per account in the state store, and the device's text ranking entry.
import {
  areaOwners,
  classifyText,
  leafSubjects,
  DELIVER_THRESHOLD,
  scopedRoutingExamples,
  semanticRank,
  subjectPath,
  type Area,
  type ItemType,
  type Placement as PlacementRecord,
  type RoutingExample,
} from "@orvanet/shared";
import type { AccountKey, ProfilePhoto } from "./accounts";
import { copy } from "../../copy";

// ---------------------------------------------------------------------------
// Records

/** The company set-up answers. */
export interface OnboardingResult {
  companyName: string;
  industry: string;
  owner: { name: string; email: string };
  areas: Array<{ name: string; [field: string]: unknown }>;
  people: Array<{ name: string; email: string; [field: string]: unknown }>;
  invites?: Array<{ name: string | null; email: string }>;
  timezone: string;
  batchWindows: string[];
  brands?: string[];
  examples?: string[];
  ownerTitle?: string;
  mode?: "quick" | "detailed";
  description?: string;
  profilePhoto?: ProfilePhoto | null;
  ownerVerificationToken?: string;
}

/** The set-up answers kept across a reload: never the owner's verification code. */
export type OnboardingDraft = Partial<Omit<OnboardingResult, "ownerVerificationToken">>;

/**
 * A placement suggestion of the self-building map, kept as the service sent it (the shared record's shape,
 * unchecked); `readPlacement` reads one before a rule relies on it.
 */
export type Placement = Partial<PlacementRecord> & { [field: string]: unknown };

export interface PlacementState {
  account: AccountKey;
  list: Placement[];
}

export interface SplitChild {
  name: string;
  itemIds: string[];
  ownerIds: string[];
}

export interface SubjectSplit {
  areaId: string;
  children: SplitChild[];
  source: "ai" | "basic" | "brand";
  like: string | null;
  accepted?: string[];
}

export interface SplitState {
  account: AccountKey;
  list: SubjectSplit[];
}

/** The placement list of this account, or empty when the record holds another account's. */
export function placementsFor(state: { placements?: PlacementState }, account: AccountKey): Placement[] {
  return state.placements && state.placements.account === account ? state.placements.list : [];
}

/** The split list of this account, or empty when the record holds another account's. */
export function splitsFor(state: { subjectSplits?: SplitState }, account: AccountKey): SubjectSplit[] {
  return state.subjectSplits && state.subjectSplits.account === account ? state.subjectSplits.list : [];
}

// ---------------------------------------------------------------------------
// The subject tree

// The tree rules, the classifier and the threshold are the shared ones, so the service judges alike.
export { DELIVER_THRESHOLD, classifyText, leafSubjects };

/**
 * The subjects a person looks after: the live leaf subjects other than the catch-all that they own. The
 * introduction names these and the setup list counts them, so the two always agree.
 */
export function ownedSubjects(areas: readonly Area[], personId: string): Area[] {
  return leafSubjects(areas).filter((a) => a.catchAll !== true && areaOwners(a).includes(personId));
}

/** The subject's name with its parents' names in front. */
export function pathOf(areas: readonly Area[], areaId: string): string {
  return subjectPath(areas, areaId);
}

// ---------------------------------------------------------------------------
// Ranking a request on the device

const MAX_CONFIDENCE = 0.98;

export interface RouteLearning {
  /** The learning scope the examples belong to (the store's `learningScope` of the company). */
  companyId: string;
  examples: readonly RoutingExample[];
  now: string;
}

export interface RouteResult {
  type: ItemType;
  areaId: string | null;
  ownerId: string | null;
  fallbackId: string | null;
  dueAt: null;
  dueIsInferred: boolean;
  confidence: number;
  explanation: string;
  clarifyingQuestion: string | null;
}

/**
 * Ranks a request against the company's subjects that can take work. The owner and
 * fallback are those of the best subject; nothing matched gives confidence 0.
 */
export function route(
  body: string,
  areas: readonly Area[],
  ownerNameOf: (personId: string) => string | null | undefined,
  learning?: RouteLearning,
): RouteResult {
  const type = classifyText(body);
  const candidates = leafSubjects(areas);
  const examples = learning
    ? scopedRoutingExamples(
        learning.examples,
        learning.companyId,
        candidates.map((a) => a.id),
        learning.now,
        body,
      )
    : [];
  const best = semanticRank(body, candidates, examples)[0];
  const area = best && best.score > 0 ? candidates.find((a) => a.id === best.areaId) : undefined;
  if (!best || !area) {
    return {
      type,
      areaId: null,
      ownerId: null,
      fallbackId: null,
      dueAt: null,
      dueIsInferred: true,
      confidence: 0,
      explanation: "",
      clarifyingQuestion: candidates.length > 1 ? copy.subjects.whichSubject : null,
    };
  }
  const ownerId = areaOwners(area)[0] ?? null;
  const confidence = Math.min(MAX_CONFIDENCE, best.score);
  const ownerName = (ownerId && ownerNameOf(ownerId)) || copy.shell.someone;
  return {
    type,
    areaId: area.id,
    ownerId,
    fallbackId: area.fallbackId,
    dueAt: null,
    dueIsInferred: true,
    confidence,
    explanation: copy.shell.owns(ownerName, area.name),
    clarifyingQuestion: confidence < DELIVER_THRESHOLD && candidates.length > 1 ? copy.subjects.whichSubject : null,
  };
}
