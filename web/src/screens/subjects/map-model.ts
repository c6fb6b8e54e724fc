// What the Subjects map lays out: the subject tree as rows (in this person's order), filtered, with open work
// rolled up to each subject.
import { childrenOf, rollup, subjectPath, type Area, type Item } from "@orvanet/shared";

export interface TreeRow {
  area: Area;
  depth: number;
  /** Open work in the subject and everything inside it. */
  open: number;
  hasChildren: boolean;
}

const COLLATOR = new Intl.Collator(undefined, { sensitivity: "base", numeric: true });

const openHere = (items: readonly Item[]) => {
  const counts = new Map<string, number>();
  for (const item of items) {
    if (item.areaId == null || item.state === "done") continue;
    counts.set(item.areaId, (counts.get(item.areaId) ?? 0) + 1);
  }
  return counts;
};

/** Top-level subjects in this person's saved order (unknown ones after, by name); children by name. */
function ordered(list: Area[], order: readonly string[] | undefined): Area[] {
  const at = new Map((order ?? []).map((id, i) => [id, i]));
  return list.slice().sort((a, b) => {
    const ia = at.get(a.id);
    const ib = at.get(b.id);
    if (ia !== undefined || ib !== undefined) return (ia ?? Infinity) - (ib ?? Infinity);
    if (a.catchAll !== b.catchAll) return a.catchAll ? 1 : -1;
    return COLLATOR.compare(a.name, b.name);
  });
}

/**
 * The live tree, depth first. With a filter, a subject shows when its path matches, and its ancestors show with
 * it so the match keeps its place.
 */
export function treeRows(
  areas: readonly Area[],
  items: readonly Item[],
  order?: readonly string[],
  query = "",
): TreeRow[] {
  const counts = openHere(items);
  const totals = rollup(areas, (a) => counts.get(a.id) ?? 0);
  const q = query.trim().toLocaleLowerCase();
  const matches = new Set<string>();
  if (q !== "") {
    for (const area of areas) {
      if (area.archivedAt != null || !subjectPath(areas, area.id).toLocaleLowerCase().includes(q)) continue;
      matches.add(area.id);
    }
  }
  const rows: TreeRow[] = [];
  const seen = new Set<string>();
  const visit = (area: Area, depth: number): boolean => {
    if (seen.has(area.id) || depth > 9) return false;
    seen.add(area.id);
    const kids = ordered(childrenOf(areas, area.id), undefined);
    const at = rows.length;
    rows.push({ area, depth, open: totals.get(area.id) ?? 0, hasChildren: kids.length > 0 });
    let anyChild = false;
    for (const kid of kids) anyChild = visit(kid, depth + 1) || anyChild;
    const keep = q === "" || matches.has(area.id) || anyChild;
    if (!keep) rows.splice(at, 1);
    return keep;
  };
  const roots = areas.filter(
    (a) =>
      a.archivedAt == null && (a.parentId == null || !areas.some((p) => p.id === a.parentId && p.archivedAt == null)),
  );
  for (const root of ordered(roots, order)) visit(root, 0);
  return rows;
}

/** The archived subjects, by path. */
export function archivedSubjects(areas: readonly Area[]): Area[] {
  return areas
    .filter((a) => a.archivedAt != null)
    .map((area) => ({ area, path: subjectPath(areas, area.id) }))
    .sort((a, b) => COLLATOR.compare(a.path, b.path))
    .map((e) => e.area);
}

/** The top-level order with one subject moved one step up (-1) or down (+1). */
export function reordered(rows: readonly TreeRow[], areaId: string, step: -1 | 1): string[] | null {
  const top = rows.filter((r) => r.depth === 0).map((r) => r.area.id);
  const at = top.indexOf(areaId);
  const to = at + step;
  if (at < 0 || to < 0 || to >= top.length) return null;
  const next = top.slice();
  [next[at], next[to]] = [next[to]!, next[at]!];
  return next;
}

/** The subject's open work, newest first. */
export function openWorkIn(items: readonly Item[], areaId: string): Item[] {
  return items
    .filter((i) => i.areaId === areaId && i.state !== "done")
    .slice()
    .sort((a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0));
}
