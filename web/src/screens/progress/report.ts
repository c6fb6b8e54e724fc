// The figures of the Progress page, from the work this person may see: what was opened and finished lately,
// week by week in the company's zone, per subject, and the two lists to open work from.
import { addLocalDays, isOverdue, localDate, parseInstant, type Area, type Item } from "@orvanet/shared";
import { pathOf } from "../../core/records/subjects";

export const TREND_WEEKS = 8;
const DAY_MS = 86_400_000;

export interface WeekFigures {
  /** The Monday that starts the week, "YYYY-MM-DD" in the company's zone. */
  start: string;
  opened: number;
  finished: number;
}

export interface SubjectFigures {
  /** Null for work not sorted into a subject this person sees. */
  areaId: string | null;
  name: string;
  open: number;
  finished: number;
}

export interface ProgressReport {
  opened: number;
  finished: number;
  openNow: number;
  overdue: number;
  weeks: WeekFigures[];
  subjects: SubjectFigures[];
  /** Finished work, most recently finished first. */
  recent: Item[];
  /** Work still open, longest open first. */
  waiting: Item[];
}

const at = (iso: string | null | undefined): number | null => (iso ? parseInstant(iso) : null);

/** Monday of the week holding `date`. */
function mondayOf(date: string): string {
  const [y, m, d] = date.split("-").map(Number) as [number, number, number];
  const weekday = new Date(Date.UTC(y, m - 1, d)).getUTCDay();
  return addLocalDays(date, -((weekday + 6) % 7));
}

export function progressReport(
  items: readonly Item[],
  areas: readonly Area[],
  now: number,
  timezone: string,
): ProgressReport {
  const nowIso = new Date(now).toISOString();
  const since = now - 7 * DAY_MS;
  const thisMonday = mondayOf(localDate(now, timezone));
  const starts = Array.from({ length: TREND_WEEKS }, (_, i) => addLocalDays(thisMonday, -7 * (TREND_WEEKS - 1 - i)));
  const weeks: WeekFigures[] = starts.map((start) => ({ start, opened: 0, finished: 0 }));
  const weekOf = (t: number): WeekFigures | undefined => {
    const day = localDate(t, timezone);
    for (let i = weeks.length - 1; i >= 0; i--) if (day >= weeks[i]!.start) return weeks[i];
    return undefined;
  };
  const known = new Set(areas.map((a) => a.id));
  const bySubject = new Map<string | null, SubjectFigures>();
  const subjectOf = (item: Item): SubjectFigures => {
    const areaId = item.areaId !== null && known.has(item.areaId) ? item.areaId : null;
    let entry = bySubject.get(areaId);
    if (!entry) {
      entry = { areaId, name: areaId === null ? "" : pathOf(areas as Area[], areaId), open: 0, finished: 0 };
      bySubject.set(areaId, entry);
    }
    return entry;
  };

  let opened = 0;
  let finished = 0;
  let overdue = 0;
  const recent: { item: Item; t: number }[] = [];
  const waiting: { item: Item; t: number }[] = [];
  for (const item of items) {
    const created = at(item.createdAt);
    if (created !== null) {
      if (created >= since && created <= now) opened++;
      const week = weekOf(created);
      if (week && created <= now) week.opened++;
    }
    if (item.state === "done") {
      const closed = at(item.closedAt) ?? at(item.updatedAt) ?? 0;
      if (closed >= since && closed <= now) {
        finished++;
        subjectOf(item).finished++;
      }
      const week = closed <= now ? weekOf(closed) : undefined;
      if (week) week.finished++;
      recent.push({ item, t: closed });
    } else {
      subjectOf(item).open++;
      if (isOverdue(item, nowIso)) overdue++;
      waiting.push({ item, t: created ?? 0 });
    }
  }
  recent.sort((a, b) => b.t - a.t || a.item.id.localeCompare(b.item.id));
  waiting.sort((a, b) => a.t - b.t || a.item.id.localeCompare(b.item.id));
  const subjects = [...bySubject.values()].sort(
    (a, b) =>
      b.open - a.open ||
      b.finished - a.finished ||
      (a.areaId === null ? 1 : b.areaId === null ? -1 : a.name.localeCompare(b.name)),
  );
  return {
    opened,
    finished,
    openNow: waiting.length,
    overdue,
    weeks,
    subjects,
    recent: recent.map((r) => r.item),
    waiting: waiting.map((w) => w.item),
  };
}
