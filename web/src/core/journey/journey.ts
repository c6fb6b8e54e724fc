// The message journey (a request just sent travels to its subject on the map) and the talk trip (a wrap-up's
// tasks travel one by one after the routing stage), as one pure state and its steps. The controller holds the
// state, arms the one timer `nextTimer` names and turns each step's effects into navigation.

/** One created task of a wrap-up: its item when it exists, a subject that waits for a person (an ask), its chip. */
export interface TalkTripStop {
  itemId?: string;
  areaId?: string;
  text: string;
}

/** A wrap-up's created work; `finished` is false when the talk goes on after the wrap-up. */
export interface TalkTrip {
  talkId?: string;
  externalWrapupId?: string;
  finished: boolean;
  stops: TalkTripStop[];
}

/** Where the person was when a journey began. */
export interface JourneyBack {
  nav: string;
  view: "queue" | "subjects";
  itemId: string | null;
}

export interface Journey {
  itemId: string;
  /** The start time in milliseconds; names this journey. */
  token: number;
  back: JourneyBack;
}

export interface Routing {
  trip: TalkTrip;
  phase: "preparing" | "handoff";
  /** When the phase began (ms): a stage that never answers is closed after `ROUTING_LIMIT_MS`. */
  since: number;
}

export interface TalkTripRun {
  trip: TalkTrip;
  /** The stop on the map now. */
  index: number;
  /** How many stops have landed. */
  landed: number;
  token: number;
  /** Reduced motion: nothing travels. */
  still: boolean;
  /** The routing stage has not handed over yet. */
  held: boolean;
}

export interface JourneyState {
  journey: Journey | null;
  /** The journey whose suggested subject the person turned down for now. */
  journeyPicking: number | null;
  /** A new owner's first request: closing its journey lands on My queue. */
  firstJourney: string | null;
  routing: Routing | null;
  talkTrip: TalkTripRun | null;
}

export const MAX_STOPS = 8;
export const NARROW_WIDTH = 760;
export const LANDED_PAUSE_MS = 1400;
export const TRAVEL_MS = 9000;
export const UNSHOWN_MS = 900;
export const GO_BACK_MS = 3200;
/** The routing stage gets this long per phase to answer before the app goes on without it. */
export const ROUTING_LIMIT_MS = 12_000;
/** The finale's map token lies above every stop's. */
export const FINALE_RAISE = 100_000;

export const noJourney: JourneyState = {
  journey: null,
  journeyPicking: null,
  firstJourney: null,
  routing: null,
  talkTrip: null,
};

/** The navigation as the journey sees it. */
export interface Where {
  place: string;
  view: "queue" | "subjects";
  overlay: string;
  openItemId: string | null;
  /** The item whose receipt the Box shows, or null. */
  receiptItemId: string | null;
}

/** Where the person stood when the request was sent from the Box. */
export interface SentFrom {
  itemId: string;
  place: string;
  openItemId: string | null;
}

export type JourneyEvent =
  | { type: "startJourney"; itemId: string; at: number; wide: boolean; where: Where; sentFrom: SentFrom | null }
  | { type: "journeyBack" }
  | { type: "closeJourney" }
  | { type: "showReceipt" }
  | { type: "pickAnother"; token: number }
  | { type: "rememberFirstJourney"; itemId: string }
  | { type: "startTalkTrip"; trip: TalkTrip; at: number; wide: boolean }
  | { type: "routingReady"; at: number; still: boolean }
  | { type: "routingDone"; at: number; still: boolean }
  /** The stage did not answer in time. */
  | { type: "routingTimeout"; at: number; still: boolean }
  | { type: "showTalkTrip"; trip: TalkTrip; at: number; still: boolean }
  | { type: "tripLanded"; token: number; index: number }
  /** The landed stop has been shown long enough: the next one travels. */
  | { type: "tripAdvance"; token: number; index: number }
  | { type: "skipTalkTrip"; at: number; still: boolean }
  | { type: "talkTripBack" }
  | { type: "closeTalkTrip" }
  /** The navigation moved: a journey or trip lives only on the Subjects page with nothing over it. */
  | { type: "navChanged"; place: string; overlay: string; openItemId: string | null }
  /** The window became narrower than 760 px. */
  | { type: "narrowed" };

/** What the controller does besides holding the state. */
export type JourneyEffect =
  /** Close the Box (and, for a journey, its receipt, held answer and first-request flag), overlays, owner editing,
   * the open item, the search and the record target; show the Subjects page in the subjects view at its top. */
  | { kind: "showMap"; forgetBox: boolean }
  | { kind: "restore"; back: JourneyBack }
  /** My queue in the queue view at its top. */
  | { kind: "showQueue" }
  /** The sent list revealing the item. */
  | { kind: "showReceipt"; itemId: string }
  /** Reopen an outside wrap-up's sheet. */
  | { kind: "reopenWrapup"; externalWrapupId: string }
  /** Show Talks, with the trip's talk selected when it has one. */
  | { kind: "showTalks"; talkId: string | null };

export interface JourneyStep {
  state: JourneyState;
  effects: JourneyEffect[];
}

const same = (state: JourneyState): JourneyStep => ({ state, effects: [] });

/** Whether a journey may start now: a wide window, the Box still open on this request's receipt, nothing opened since. */
export function journeyMayStart(event: Extract<JourneyEvent, { type: "startJourney" }>): boolean {
  const { where, sentFrom, itemId } = event;
  return (
    event.wide &&
    where.overlay === "box" &&
    where.receiptItemId === itemId &&
    sentFrom !== null &&
    sentFrom.itemId === itemId &&
    sentFrom.place === where.place &&
    sentFrom.openItemId === where.openItemId
  );
}

function shownTrip(trip: TalkTrip, at: number, still: boolean): TalkTripRun {
  const last = Math.max(trip.stops.length - 1, 0);
  return { trip, index: still ? last : 0, landed: still ? trip.stops.length : 0, token: at, still, held: true };
}

/** The trip as it stands once every stop has landed. */
function atEnd(run: TalkTripRun): TalkTripRun {
  return { ...run, index: Math.max(run.trip.stops.length - 1, 0), landed: run.trip.stops.length };
}

function endTrip(state: JourneyState): JourneyState {
  return state.routing === null && state.talkTrip === null ? state : { ...state, routing: null, talkTrip: null };
}

function tripBackEffects(trip: TalkTrip): JourneyEffect[] {
  if (trip.externalWrapupId) return [{ kind: "reopenWrapup", externalWrapupId: trip.externalWrapupId }];
  return [{ kind: "showTalks", talkId: trip.talkId ?? null }];
}

/** One step: the state after the event and what the controller must do besides. */
export function journeyStep(state: JourneyState, event: JourneyEvent): JourneyStep {
  switch (event.type) {
    case "startJourney": {
      if (!journeyMayStart(event)) return same(state);
      const { where } = event;
      const journey: Journey = {
        itemId: event.itemId,
        token: event.at,
        back: { nav: where.place, view: where.view, itemId: where.openItemId },
      };
      // A new journey ends a trip: only one of the two is shown.
      return {
        state: { ...endTrip(state), journey, journeyPicking: null },
        effects: [{ kind: "showMap", forgetBox: true }],
      };
    }
    case "journeyBack": {
      if (!state.journey) return same(state);
      return {
        state: { ...state, journey: null, journeyPicking: null },
        effects: [{ kind: "restore", back: state.journey.back }],
      };
    }
    case "closeJourney": {
      if (!state.journey) return same(state);
      const first = state.firstJourney !== null && state.firstJourney === state.journey.itemId;
      return {
        state: { ...state, journey: null, journeyPicking: null, firstJourney: first ? null : state.firstJourney },
        effects: first ? [{ kind: "showQueue" }] : [],
      };
    }
    case "showReceipt": {
      if (!state.journey) return same(state);
      return {
        state: { ...state, journey: null, journeyPicking: null },
        effects: [{ kind: "showReceipt", itemId: state.journey.itemId }],
      };
    }
    case "pickAnother":
      return state.journey?.token === event.token ? same({ ...state, journeyPicking: event.token }) : same(state);
    case "rememberFirstJourney":
      return same({ ...state, firstJourney: event.itemId });
    case "startTalkTrip": {
      const trip = { ...event.trip, stops: event.trip.stops.slice(0, MAX_STOPS) };
      if (trip.stops.length === 0 || !event.wide) return same(state);
      return same({ ...state, routing: { trip, phase: "preparing", since: event.at }, talkTrip: null });
    }
    case "routingReady": {
      if (!state.routing || state.routing.phase !== "preparing") return same(state);
      const shown = journeyStep(
        { ...state, routing: { ...state.routing, phase: "handoff", since: event.at } },
        {
          type: "showTalkTrip",
          trip: state.routing.trip,
          at: event.at,
          still: event.still,
        },
      );
      return shown;
    }
    case "routingDone":
    case "routingTimeout": {
      // A late answer from a stage that is gone changes nothing.
      if (!state.routing) return same(state);
      if (state.routing.phase === "preparing") {
        const shown = journeyStep(
          { ...state, routing: null },
          { type: "showTalkTrip", trip: state.routing.trip, at: event.at, still: event.still },
        );
        const run = shown.state.talkTrip;
        return { ...shown, state: { ...shown.state, talkTrip: run ? { ...run, held: false } : null } };
      }
      const run = state.talkTrip;
      return same({ ...state, routing: null, talkTrip: run ? { ...run, held: false } : null });
    }
    case "showTalkTrip": {
      const trip = { ...event.trip, stops: event.trip.stops.slice(0, MAX_STOPS) };
      if (trip.stops.length === 0) return same(state);
      return {
        state: { ...state, journey: null, journeyPicking: null, talkTrip: shownTrip(trip, event.at, event.still) },
        effects: [{ kind: "showMap", forgetBox: false }],
      };
    }
    case "tripLanded": {
      const run = state.talkTrip;
      if (!run || run.token !== event.token || event.index !== run.index || run.landed > event.index)
        return same(state);
      return same({ ...state, talkTrip: { ...run, landed: event.index + 1 } });
    }
    case "tripAdvance": {
      const run = state.talkTrip;
      if (!run || run.token !== event.token || event.index !== run.index || run.landed <= run.index) return same(state);
      if (run.index >= run.trip.stops.length - 1) return same(state);
      return same({ ...state, talkTrip: { ...run, index: run.index + 1 } });
    }
    case "skipTalkTrip": {
      if (state.routing) {
        // Skipping the stage: the map shows the trip at its end at once.
        const trip = state.routing.trip;
        const shown = journeyStep(
          { ...state, routing: null },
          { type: "showTalkTrip", trip, at: event.at, still: event.still },
        );
        const run = shown.state.talkTrip;
        return { ...shown, state: { ...shown.state, talkTrip: run ? { ...atEnd(run), held: false } : null } };
      }
      const run = state.talkTrip;
      if (!run || tripDone(run)) return same(state);
      return same({ ...state, talkTrip: atEnd(run) });
    }
    case "talkTripBack": {
      const trip = state.talkTrip?.trip ?? state.routing?.trip;
      if (!trip) return same(state);
      return { state: endTrip(state), effects: tripBackEffects(trip) };
    }
    case "closeTalkTrip":
      return same(endTrip(state));
    case "navChanged": {
      const away = event.place !== "subjects" || event.overlay !== "none" || event.openItemId !== null;
      if (!away) return same(state);
      // The routing stage covers the app; only what it hands over lives on the map.
      const next = state.journey ? { ...state, journey: null, journeyPicking: null } : state;
      return same(
        next.talkTrip
          ? { ...next, talkTrip: null, routing: next.routing?.phase === "handoff" ? null : next.routing }
          : next,
      );
    }
    case "narrowed": {
      // Narrow windows keep the Box's own receipt and the talk's own finish card: the run ends here.
      const trip = state.talkTrip?.trip ?? state.routing?.trip;
      const next: JourneyState = { ...endTrip(state), journey: null, journeyPicking: null };
      if (next.journey === state.journey && next.routing === state.routing && next.talkTrip === state.talkTrip)
        return same(state);
      return { state: next, effects: trip && state.talkTrip ? tripBackEffects(trip) : [] };
    }
  }
}

export function journeyReducer(state: JourneyState, event: JourneyEvent): JourneyState {
  return journeyStep(state, event).state;
}

/** Every stop has landed. */
export function tripDone(run: TalkTripRun): boolean {
  return run.landed >= run.trip.stops.length;
}

export interface NextTimer {
  delay: number;
  event: JourneyEvent;
}

/**
 * The one timer to arm now, or null. `canShow` says whether the map can show a stop's travel (its subject is
 * known and visible to this person); `at` and `still` are the time and motion preference the timer's event uses.
 */
export function nextTimer(state: JourneyState, canShow: (stop: TalkTripStop) => boolean): NextTimer | null {
  const routing = state.routing;
  if (routing)
    return {
      delay: ROUTING_LIMIT_MS,
      event: { type: "routingTimeout", at: routing.since + ROUTING_LIMIT_MS, still: state.talkTrip?.still ?? false },
    };
  const run = state.talkTrip;
  if (!run || run.held) return null;
  if (tripDone(run)) return run.trip.finished ? null : { delay: GO_BACK_MS, event: { type: "talkTripBack" } };
  if (run.landed > run.index)
    return { delay: LANDED_PAUSE_MS, event: { type: "tripAdvance", token: run.token, index: run.index } };
  const stop = run.trip.stops[run.index];
  const travels = stop !== undefined && (stop.itemId !== undefined || stop.areaId !== undefined) && canShow(stop);
  return { delay: travels ? TRAVEL_MS : UNSHOWN_MS, event: { type: "tripLanded", token: run.token, index: run.index } };
}

/** The identity of a timer: a new one is armed (and the old cancelled) whenever it changes. */
export function timerKey(state: JourneyState): string {
  const r = state.routing;
  const t = state.talkTrip;
  return [r ? `${r.phase}@${r.since}` : "-", t ? `${t.token}:${t.index}:${t.landed}:${t.held ? 1 : 0}` : "-"].join("|");
}
