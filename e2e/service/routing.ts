// Deterministic routing of a new request to a subject, with the same text ranking the client uses.
import { semanticRank, type Area, type ItemType } from "@orvanet/shared";

/** A match is a score at or above this. */
export const MATCH_THRESHOLD = 0.65;
/** Two matches this close together are a question for the sender, not a choice for the service. */
export const CLOSE_MARGIN = 0.05;

export type RouteDecision =
  | { kind: "routed"; area: Area }
  | { kind: "clarify"; options: Area[] }
  | { kind: "held" };

/** The live subjects that work can land in: not archived, holding no live subject. */
export function leafAreas(areas: readonly Area[]): Area[] {
  const live = areas.filter((a) => a.archivedAt == null);
  return live.filter((a) => !live.some((child) => child.parentId === a.id));
}

export function decideRoute(body: string, areas: readonly Area[]): RouteDecision {
  const leaves = leafAreas(areas);
  const candidates = leaves.filter((a) => a.catchAll !== true);
  const ranks = semanticRank(body, candidates).filter((r) => r.score >= MATCH_THRESHOLD && !r.conflicting);
  if (ranks.length > 0) {
    const best = ranks[0]!;
    const close = ranks.filter((r) => best.score - r.score <= CLOSE_MARGIN);
    const byId = (id: string) => candidates.find((a) => a.id === id)!;
    if (close.length > 1) return { kind: "clarify", options: close.slice(0, 4).map((r) => byId(r.areaId)) };
    return { kind: "routed", area: byId(best.areaId) };
  }
  const catchAll = leaves.find((a) => a.catchAll === true);
  return catchAll ? { kind: "routed", area: catchAll } : { kind: "held" };
}

/** The type of a request from its words, the way the stand-in service reads it. */
export function typeOf(body: string): ItemType {
  const lower = body.toLowerCase();
  if (/^\s*fyi\b|for your information/.test(lower)) return "fyi";
  if (/\b(decide|decision|approve|should we)\b/.test(lower)) return "decision";
  if (lower.trim().endsWith("?")) return "question";
  return "request";
}
