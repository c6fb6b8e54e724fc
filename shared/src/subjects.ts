// The subject tree. Parents are containers; work lands only on leaves. Every function takes the
// company's whole list of subjects, archived ones included, and survives broken parent links.
import { compareCollated } from "./collation";
import { SUBJECT_DEPTH_LIMIT, type Area } from "./records";

export const PATH_SEPARATOR = " \u203A ";

type TreeArea = Pick<Area, "id" | "name" | "parentId" | "archivedAt">;

const isLive = (a: Pick<Area, "archivedAt">) => a.archivedAt == null;
const parentOf = (a: Pick<Area, "parentId">) => a.parentId ?? null;

function indexById<A extends TreeArea>(areas: readonly A[]): Map<string, A> {
  const byId = new Map<string, A>();
  for (const a of areas) if (!byId.has(a.id)) byId.set(a.id, a);
  return byId;
}

/** The live subjects directly inside the parent (null: the live top-level subjects), in list order. */
export function childrenOf<A extends TreeArea>(areas: readonly A[], parentId: string | null): A[] {
  return areas.filter((a) => isLive(a) && parentOf(a) === parentId);
}

/** True when no live subject has it as parent. */
export function isLeaf(areas: readonly TreeArea[], areaId: string): boolean {
  return !areas.some((a) => isLive(a) && parentOf(a) === areaId);
}

/** True when work can land on the subject: live, holding no live subject, and none of its children hidden. */
export function takesWork(areas: readonly TreeArea[], area: TreeArea & Pick<Area, "hasHiddenChildren">): boolean {
  return isLive(area) && !area.hasHiddenChildren && isLeaf(areas, area.id);
}

/** The subjects that can take work, ordered by path. */
export function leafSubjects<A extends TreeArea & Pick<Area, "hasHiddenChildren">>(areas: readonly A[]): A[] {
  return areas
    .filter((a) => takesWork(areas, a))
    .map((a) => ({ area: a, path: subjectPath(areas, a.id) }))
    .sort((a, b) => compareCollated(a.path, b.path))
    .map((entry) => entry.area);
}

/** The subject's ancestors, root first, at most 8; a missing parent or a cycle ends the climb. */
export function ancestorsOf<A extends TreeArea>(areas: readonly A[], areaId: string): A[] {
  const byId = indexById(areas);
  const seen = new Set<string>([areaId]);
  const up: A[] = [];
  let next = byId.get(areaId)?.parentId ?? null;
  while (next !== null && up.length < SUBJECT_DEPTH_LIMIT && !seen.has(next)) {
    const parent = byId.get(next);
    if (!parent) break;
    seen.add(next);
    up.push(parent);
    next = parent.parentId ?? null;
  }
  return up.reverse();
}

/** The names from the root to the subject, joined; empty for an unknown subject. */
export function subjectPath(areas: readonly TreeArea[], areaId: string, separator = PATH_SEPARATOR): string {
  const self = areas.find((a) => a.id === areaId);
  if (!self) return "";
  return [...ancestorsOf(areas, areaId), self].map((a) => a.name).join(separator);
}

/** Every live subject inside it at any depth, breadth first, each once. */
export function descendantsOf<A extends TreeArea>(areas: readonly A[], areaId: string): A[] {
  const children = liveChildren(areas);
  const seen = new Set<string>([areaId]);
  const out: A[] = [];
  const queue: string[] = [areaId];
  for (let i = 0; i < queue.length; i++) {
    for (const child of children.get(queue[i]!) ?? []) {
      if (seen.has(child.id)) continue;
      seen.add(child.id);
      out.push(child);
      queue.push(child.id);
    }
  }
  return out;
}

/** The number of ancestors plus 1; a top-level subject has depth 1. */
export function depthOf(areas: readonly TreeArea[], areaId: string): number {
  return ancestorsOf(areas, areaId).length + 1;
}

function liveChildren<A extends TreeArea>(areas: readonly A[]): Map<string, A[]> {
  const children = new Map<string, A[]>();
  for (const a of areas) {
    const parent = parentOf(a);
    if (!isLive(a) || parent === null) continue;
    const list = children.get(parent);
    if (list) list.push(a);
    else children.set(parent, [a]);
  }
  return children;
}

/**
 * For each live subject, the sum of `own` over it and everything inside it. Each total is worked out
 * once; a subject met again on its own path (a cycle) counts 0 there.
 */
export function rollup<A extends TreeArea>(areas: readonly A[], own: (area: A) => number): Map<string, number> {
  const children = liveChildren(areas);
  const totals = new Map<string, number>();
  const onPath = new Set<string>();
  // Iterative depth-first walk, so a long chain of malformed links cannot exhaust the stack.
  const walk = (root: A) => {
    const stack: { area: A; next: number; sum: number }[] = [{ area: root, next: 0, sum: own(root) }];
    onPath.add(root.id);
    while (stack.length > 0) {
      const top = stack[stack.length - 1]!;
      const kids = children.get(top.area.id) ?? [];
      if (top.next < kids.length) {
        const child = kids[top.next++]!;
        const known = totals.get(child.id);
        if (known !== undefined) top.sum += known;
        else if (!onPath.has(child.id)) {
          onPath.add(child.id);
          stack.push({ area: child, next: 0, sum: own(child) });
        }
        continue;
      }
      stack.pop();
      onPath.delete(top.area.id);
      totals.set(top.area.id, top.sum);
      if (stack.length > 0) stack[stack.length - 1]!.sum += top.sum;
    }
  };
  for (const a of areas) if (isLive(a) && !totals.has(a.id)) walk(a);
  return totals;
}
