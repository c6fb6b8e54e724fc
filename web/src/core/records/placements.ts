// Placements (a newcomer's suggestion of where they fit) and subject splits: who may decide, and what is left.
import { isRecord } from "@orvanet/shared";
import type { Person, Placement as PlacementRecord, PlacementStatus } from "@orvanet/shared";
import type { Placement, SubjectSplit } from "./subjects";

const STATUSES: ReadonlySet<string> = new Set<PlacementStatus>(["pending", "accepted", "declined", "withdrawn"]);
const text = (v: unknown): string | null => (typeof v === "string" ? v : null);

/** A received placement in the shared shape, or null when it lacks what a decision needs. */
export function readPlacement(raw: Placement): PlacementRecord | null {
  if (!isRecord(raw)) return null;
  const id = text(raw.id);
  const personId = text(raw.personId);
  if (!id || !personId || typeof raw.status !== "string" || !STATUSES.has(raw.status)) return null;
  const areaId = text(raw.areaId);
  const areaName = text(raw.areaName);
  return {
    id,
    companyId: text(raw.companyId) ?? "",
    personId,
    kind: raw.kind === "new" ? "new" : "existing",
    areaId,
    areaName,
    title: text(raw.title),
    text: text(raw.text),
    status: raw.status as PlacementStatus,
    approverIds: Array.isArray(raw.approverIds)
      ? raw.approverIds.filter((v): v is string => typeof v === "string")
      : [],
    createdAt: text(raw.createdAt) ?? "",
    decidedAt: text(raw.decidedAt),
    decidedById: text(raw.decidedById),
  };
}

/**
 * The pending placements with an id that this member may decide: a named approver, or an admin when none are
 * named and it is not their own.
 */
export function approvable(placements: readonly Placement[], me: Person | undefined): PlacementRecord[] {
  if (!me || me.deactivatedAt != null || me.membershipKind === "collaborator") return [];
  return placements
    .map(readPlacement)
    .filter((p): p is PlacementRecord => p !== null && p.status === "pending")
    .filter((p) => (p.approverIds.length > 0 ? p.approverIds.includes(me.id) : me.isAdmin && p.personId !== me.id));
}

/** This person's own pending placements. */
export function waitingFor(placements: readonly Placement[], meId: string): PlacementRecord[] {
  return placements
    .map(readPlacement)
    .filter((p): p is PlacementRecord => p !== null && p.status === "pending" && p.personId === meId);
}

/**
 * What is left of a split after deciding one named sub-subject: the others (an accepted name recorded), or
 * null after deciding all of it or its last sub-subject.
 */
export function afterDecision(split: SubjectSplit, decision: "accept" | "dismiss", name?: string): SubjectSplit | null {
  if (name === undefined) return null;
  const children = split.children.filter((c) => c.name !== name);
  if (children.length === 0) return null;
  const next: SubjectSplit = { ...split, children };
  if (decision === "accept") next.accepted = [...(split.accepted ?? []), name];
  return next;
}
