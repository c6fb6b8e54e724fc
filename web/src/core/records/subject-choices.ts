// Where a subject may move, and which suggested new subject a person may act on for an item.
import {
  SUBJECT_DEPTH_LIMIT,
  areaOwners,
  depthOf,
  descendantsOf,
  liveSuggestion,
  subjectPath,
  type Area,
  type Item,
  type Person,
} from "@orvanet/shared";

const PATH_COLLATOR = new Intl.Collator("en-US");
const live = (a: Pick<Area, "archivedAt">) => a.archivedAt == null;

/** The levels the subject and everything inside it take up (a leaf takes one). */
function heightOf(areas: readonly Area[], areaId: string): number {
  const base = depthOf(areas, areaId);
  let height = 1;
  for (const inside of descendantsOf(areas, areaId)) height = Math.max(height, depthOf(areas, inside.id) - base + 1);
  return height;
}

/**
 * The subjects that may hold the moving subject, ordered by path: never itself or anything inside it, never
 * the catch-all, and only where its whole subtree stays within the depth limit.
 */
export function parentChoices(areas: readonly Area[], movingId: string): Area[] {
  const inside = new Set(descendantsOf(areas, movingId).map((a) => a.id));
  const height = heightOf(areas, movingId);
  return areas
    .filter(
      (a) =>
        live(a) &&
        a.id !== movingId &&
        !inside.has(a.id) &&
        a.catchAll !== true &&
        depthOf(areas, a.id) + height <= SUBJECT_DEPTH_LIMIT,
    )
    .map((area) => ({ area, path: subjectPath(areas, area.id) }))
    .sort((a, b) => PATH_COLLATOR.compare(a.path, b.path))
    .map((entry) => entry.area);
}

export interface SuggestionOffer {
  suggestion: { name: string; parentId: string | null };
  /** `sender`: the sender of held work; `sorter`: someone holding work that landed in the catch-all. */
  role: "sender" | "sorter";
  /** The suggested parent's path, or empty at the top level. */
  parentPath: string;
  /** The catch-all's name (where the work sits, else the company's), or empty. */
  catchAllName: string;
}

/** The suggested new subject this person may act on for the item, or null. Members only. */
export function suggestionOffer(
  item: Item,
  areas: readonly Area[],
  people: readonly Person[],
  meId: string,
): SuggestionOffer | null {
  const me = people.find((p) => p.id === meId && p.companyId === item.companyId && p.deactivatedAt == null);
  if (!me || me.membershipKind === "collaborator") return null;
  const company = areas.filter((a) => a.companyId === item.companyId);
  const suggestion = liveSuggestion(item, company);
  if (!suggestion) return null;
  const held = item.state === "needs_routing" || item.state === "clarifying";
  const catchAll = company.find((a) => a.id === item.areaId && live(a) && a.catchAll === true);
  let role: SuggestionOffer["role"] | null = null;
  if (held && item.senderId === meId) role = "sender";
  else if (
    catchAll &&
    (item.state === "open" || item.state === "snoozed") &&
    (item.ownerId === meId || areaOwners(catchAll).includes(meId))
  ) {
    role = "sorter";
  }
  if (role === null) return null;
  const named = catchAll ?? company.find((a) => live(a) && a.catchAll === true);
  return {
    suggestion: { name: suggestion.name, parentId: suggestion.parentId },
    role,
    parentPath: suggestion.parentId ? subjectPath(company, suggestion.parentId) : "",
    catchAllName: named?.name ?? "",
  };
}

/** The owners a suggested subject names for itself: the people it starts with when accepted (none when it names none). */
export function suggestedOwnerIds(item: Pick<Item, "suggestedSubject">): string[] {
  return (item.suggestedSubject?.owners ?? []).map((owner) => owner.personId);
}
