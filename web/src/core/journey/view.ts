// What the map is handed while a trip runs, worked out from the trip and what the store knows.
import { FINALE_RAISE, tripDone, type TalkTripRun, type TalkTripStop } from "./journey";

interface Located {
  id: string;
  areaId: string | null;
}

/** The subject a stop ends in: its item's current subject when the store knows the item, else the stop's own. */
export function stopSubject(stop: TalkTripStop, items: readonly Located[]): string | null {
  const item = stop.itemId !== undefined ? items.find((i) => i.id === stop.itemId) : undefined;
  if (item) return item.areaId ?? stop.areaId ?? null;
  return stop.areaId ?? null;
}

/** Whether the map can show the stop travelling: it ends in a subject this person can see. */
export function stopShown(stop: TalkTripStop, items: readonly Located[], visibleAreaIds: ReadonlySet<string>): boolean {
  const subject = stopSubject(stop, items);
  return subject !== null && visibleAreaIds.has(subject);
}

/** The distinct subjects that received work, in stop order. */
export function finaleSubjects(
  run: TalkTripRun,
  items: readonly Located[],
  visibleAreaIds: ReadonlySet<string>,
): string[] {
  const out: string[] = [];
  for (const stop of run.trip.stops) {
    const subject = stopSubject(stop, items);
    if (subject !== null && visibleAreaIds.has(subject) && !out.includes(subject)) out.push(subject);
  }
  return out;
}

/** The map's input during a trip (the landed callback is added by whoever renders it). */
export interface TripMapInput {
  itemId: string | null;
  token: number;
  locked?: boolean;
  finale?: string[];
  ping?: boolean;
  chip?: string;
  framing?: "route";
  /** The stop this input travels; its landed callback names it. */
  stop?: number;
  areaId?: string | null;
  waiting?: boolean;
}

export function tripMapInput(
  run: TalkTripRun,
  items: readonly Located[],
  visibleAreaIds: ReadonlySet<string>,
): TripMapInput {
  if (run.held) return { itemId: null, token: run.token, locked: true };
  if (tripDone(run)) {
    const finale = finaleSubjects(run, items, visibleAreaIds);
    if (finale.length > 0) return { itemId: null, token: run.token + FINALE_RAISE, finale };
  }
  if (run.still) return { itemId: null, token: run.token, ping: false };
  const stop = run.trip.stops[run.index];
  if (!stop) return { itemId: null, token: run.token, ping: false };
  const base: TripMapInput = {
    itemId: stop.itemId ?? null,
    token: run.token + run.index,
    chip: stop.text,
    framing: "route",
    locked: true,
    stop: run.index,
  };
  if (stop.itemId !== undefined) return { ...base, areaId: stopSubject(stop, items) };
  // An ask waits for its person in a subject; without one nothing pings.
  return stop.areaId !== undefined && visibleAreaIds.has(stop.areaId)
    ? { ...base, areaId: stop.areaId, waiting: true }
    : { ...base, ping: false };
}
