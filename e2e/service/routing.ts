// Deterministic routing of a new request to a subject, with the same text ranking the client uses.
import { DELIVER_THRESHOLD, semanticRank, takesWork, type Area } from "@orvanet/shared";

/** Two matches this close together are a question for the sender, not a choice for the service. */
export const CLOSE_MARGIN = 0.05;

export type RouteDecision = { kind: "routed"; area: Area } | { kind: "clarify"; options: Area[] } | { kind: "held" };

/** The subjects that work can land in, in list order. */
export function leafAreas(areas: readonly Area[]): Area[] {
  return areas.filter((a) => takesWork(areas, a));
}

export function decideRoute(body: string, areas: readonly Area[]): RouteDecision {
  const leaves = leafAreas(areas);
  const candidates = leaves.filter((a) => a.catchAll !== true);
  const ranks = semanticRank(body, candidates).filter((r) => r.score >= DELIVER_THRESHOLD && !r.conflicting);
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
