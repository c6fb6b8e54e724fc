// What the top of My queue shows and for whom: the AI-pause line, and the facts the setup list is built from.
import type { Area, CompanySettings, Item, Person } from "@orvanet/shared";
import { ownedSubjects } from "../../core/records/subjects";
import { copy } from "../../copy";

export type AiPause = "day" | "month" | "platform" | null;

/**
 * The line for an administrator while AI matching is paused, unless the company switched AI matching off (then
 * nothing is paused: matching is basic by choice). Members see none.
 */
export function aiPauseLine(input: {
  isAdmin: boolean;
  collaborator: boolean;
  aiPause: AiPause;
  settings: Pick<CompanySettings, "aiMatching"> | null | undefined;
}): string | null {
  if (!input.isAdmin || input.collaborator || input.aiPause === null) return null;
  if (input.settings?.aiMatching === false) return null;

  return input.aiPause === "day" ? copy.set.aiMatchingPausedToday : copy.set.aiMatchingPaused;
}

export interface ChecklistFacts {
  /** Live leaf subjects other than the catch-all that this person owns. */
  ownedSubjects: number;
  /** Active people other than this person. */
  colleagues: number;
  /** This person's newest open public item with a subject that is not an FYI. */
  handoffItem: Item | null;
}

export function checklistFacts(
  meId: string,
  areas: readonly Area[],
  people: readonly Person[],
  items: readonly Item[],
): ChecklistFacts {
  const colleagues = people.filter((p) => p.id !== meId && p.deactivatedAt == null).length;
  const known = new Set(areas.filter((a) => a.archivedAt == null).map((a) => a.id));
  let handoffItem: Item | null = null;
  for (const item of items) {
    if (item.senderId !== meId || item.state === "done" || item.visibility === "private" || item.type === "fyi")
      continue;
    if (item.areaId === null || !known.has(item.areaId)) continue;
    if (!handoffItem || item.createdAt > handoffItem.createdAt) handoffItem = item;
  }
  return { ownedSubjects: ownedSubjects(areas, meId).length, colleagues, handoffItem };
}
