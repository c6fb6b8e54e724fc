import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  GO_BACK_MS,
  JourneyStore,
  LANDED_PAUSE_MS,
  ROUTING_LIMIT_MS,
  TRAVEL_MS,
  UNSHOWN_MS,
  journeyReducer,
  journeyStep,
  nextTimer,
  noJourney,
  timerKey,
  tripMapInput,
  type JourneyEffect,
  type JourneyEvent,
  type JourneyState,
  type SentFrom,
  type TalkTrip,
  type TalkTripStop,
  type Where,
} from "../../../src/core/journey";

const BOX: Where = { place: "queue", view: "queue", overlay: "box", openItemId: null, receiptItemId: "i_sent" };
const FROM: SentFrom = { itemId: "i_sent", place: "queue", openItemId: null };
const start = (patch: Partial<Extract<JourneyEvent, { type: "startJourney" }>> = {}): JourneyEvent => ({
  type: "startJourney",
  itemId: "i_sent",
  at: 1000,
  wide: true,
  where: BOX,
  sentFrom: FROM,
  ...patch,
});
const stops = (n: number): TalkTripStop[] =>
  Array.from({ length: n }, (_, i) => ({ itemId: `i${i}`, text: `Task ${i}` }));
const trip = (n: number, finished = false, extra: Partial<TalkTrip> = {}): TalkTrip => ({
  talkId: "tk_1",
  finished,
  stops: stops(n),
  ...extra,
});
const run = (state: JourneyState, events: JourneyEvent[]) => events.reduce(journeyReducer, state);

describe("the message journey", () => {
  it.each<[string, Partial<Extract<JourneyEvent, { type: "startJourney" }>>, boolean]>([
    ["from the open Box on a wide window", {}, true],
    [
      "over an item page that is still open",
      { where: { ...BOX, openItemId: "i_other" }, sentFrom: { ...FROM, openItemId: "i_other" } },
      true,
    ],
    ["on a window 700 px wide", { wide: false }, false],
    ["after the Box was closed", { where: { ...BOX, overlay: "none", receiptItemId: null } }, false],
    ["after another overlay replaced the Box", { where: { ...BOX, overlay: "settings" } }, false],
    ["when the Box shows another request's receipt", { where: { ...BOX, receiptItemId: "i_next" } }, false],
    ["after an item was opened over the Box", { where: { ...BOX, openItemId: "i_other" } }, false],
    ["after the place changed under the Box", { where: { ...BOX, place: "sent" } }, false],
    ["without a send recorded from the Box", { sentFrom: null }, false],
  ])("starts %s: %s", (_name, patch, starts) => {
    const step = journeyStep(noJourney, start(patch));
    expect(step.state.journey !== null).toBe(starts);
    expect(step.effects).toEqual(starts ? [{ kind: "showMap", forgetBox: true }] : []);
  });

  it("remembers where the person was, names the journey by its start and ends a trip", () => {
    const tripping = run(noJourney, [{ type: "showTalkTrip", trip: trip(2), at: 5, still: false }]);
    const state = journeyReducer(
      tripping,
      start({
        where: { ...BOX, place: "sent", openItemId: "i_x" },
        sentFrom: { ...FROM, place: "sent", openItemId: "i_x" },
      }),
    );
    expect(state.journey).toEqual({
      itemId: "i_sent",
      token: 1000,
      back: { nav: "sent", view: "queue", itemId: "i_x" },
    });
    expect(state.talkTrip).toBeNull();
  });

  it.each<[string, { place: string; overlay: string; openItemId: string | null }, boolean]>([
    ["the Subjects page with nothing over it", { place: "subjects", overlay: "none", openItemId: null }, true],
    ["another place", { place: "queue", overlay: "none", openItemId: null }, false],
    ["an overlay", { place: "subjects", overlay: "box", openItemId: null }, false],
    ["an opened item", { place: "subjects", overlay: "none", openItemId: "i_other" }, false],
  ])("keeps running on %s: %s", (_name, nav, keeps) => {
    const state = run(noJourney, [start(), { type: "pickAnother", token: 1000 }, { type: "navChanged", ...nav }]);
    expect(state.journey !== null).toBe(keeps);
    expect(state.journeyPicking).toBe(keeps ? 1000 : null);
  });

  it.each<[string, JourneyEvent[], string | null, JourneyEffect[]]>([
    [
      "back restores the place, view and item",
      [{ type: "journeyBack" }],
      null,
      [{ kind: "restore", back: { nav: "queue", view: "queue", itemId: null } }],
    ],
    [
      "show receipt reveals the item in the sent list",
      [{ type: "showReceipt" }],
      null,
      [{ kind: "showReceipt", itemId: "i_sent" }],
    ],
    ["closing an ordinary journey stays on the map", [{ type: "closeJourney" }], null, []],
    [
      "closing the first journey lands on My queue and forgets it",
      [{ type: "rememberFirstJourney", itemId: "i_sent" }, { type: "closeJourney" }],
      null,
      [{ kind: "showQueue" }],
    ],
    [
      "closing another journey keeps the first one",
      [{ type: "rememberFirstJourney", itemId: "i_first" }, { type: "closeJourney" }],
      "i_first",
      [],
    ],
  ])("%s", (_name, events, first, effects) => {
    let state = journeyReducer(noJourney, start());
    let last: JourneyEffect[] = [];
    // Remembering the first journey happens at send time, before the journey starts.
    for (const event of events) ({ state, effects: last } = journeyStep(state, event));
    expect(state.journey).toBeNull();
    expect(state.firstJourney).toBe(first);
    expect(last).toEqual(effects);
  });

  it("picking another is recorded only for the running journey", () => {
    const state = journeyReducer(noJourney, start());
    expect(journeyReducer(state, { type: "pickAnother", token: 999 }).journeyPicking).toBeNull();
    expect(journeyReducer(state, { type: "pickAnother", token: 1000 }).journeyPicking).toBe(1000);
    expect(journeyStep(noJourney, { type: "journeyBack" }).effects).toEqual([]);
  });
});

/** Drives a store with the next-timer function under fake timers, as the controller does. */
function driver(canShow: (stop: TalkTripStop) => boolean = () => true) {
  const store = new JourneyStore();
  const effects: JourneyEffect[] = [];
  let handle: ReturnType<typeof setTimeout> | null = null;
  let key = "";
  const arm = () => {
    const next = timerKey(store.get());
    if (next === key) return;
    key = next;
    if (handle) clearTimeout(handle);
    handle = null;
    const timer = nextTimer(store.get(), canShow);
    if (timer)
      handle = setTimeout(() => {
        key = "";
        send(timer.event);
      }, timer.delay);
  };
  const send = (event: JourneyEvent) => {
    effects.push(...store.dispatch(event));
    arm();
  };
  return { store, effects, send, trip: () => store.get().talkTrip };
}

describe("the talk trip", () => {
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => void vi.useRealTimers());

  it.each([
    ["12 tasks travel the first 8", 12, true, 8],
    ["no task opens nothing", 0, true, 0],
    ["a window 700 px wide opens nothing", 3, false, 0],
  ])("%s", (_name, count, wide, kept) => {
    const state = journeyReducer(noJourney, { type: "startTalkTrip", trip: trip(count), at: 1, wide });
    expect(state.routing?.trip.stops.length ?? 0).toBe(kept);
    expect(state.routing?.phase ?? null).toBe(kept > 0 ? "preparing" : null);
  });

  it("travels stop by stop after the stage hands over, then goes back to the talk by itself", () => {
    // i1's subject is not visible to this person: it counts as landed after 0.9 s.
    const d = driver((stop) => stop.itemId !== "i1");
    d.send({ type: "startTalkTrip", trip: trip(3), at: 0, wide: true });
    d.send({ type: "routingReady", at: 10, still: false });
    expect(d.store.get().routing?.phase).toBe("handoff");
    expect(d.trip()).toMatchObject({ index: 0, landed: 0, held: true, token: 10 });
    expect(d.effects).toEqual([{ kind: "showMap", forgetBox: false }]);
    vi.advanceTimersByTime(ROUTING_LIMIT_MS - 1);
    // Held: nothing moves until the stage is done.
    expect(d.trip()).toMatchObject({ index: 0, landed: 0, held: true });
    d.send({ type: "routingDone", at: 20, still: false });
    expect(d.store.get().routing).toBeNull();
    expect(d.trip()).toMatchObject({ index: 0, landed: 0, held: false });

    d.send({ type: "tripLanded", token: 10, index: 0 }); // the map says stop 0 arrived
    expect(d.trip()).toMatchObject({ index: 0, landed: 1 });
    vi.advanceTimersByTime(LANDED_PAUSE_MS);
    expect(d.trip()).toMatchObject({ index: 1, landed: 1 });
    vi.advanceTimersByTime(UNSHOWN_MS);
    expect(d.trip()).toMatchObject({ index: 1, landed: 2 });
    vi.advanceTimersByTime(LANDED_PAUSE_MS);
    expect(d.trip()).toMatchObject({ index: 2, landed: 2 });
    vi.advanceTimersByTime(TRAVEL_MS - 1);
    expect(d.trip()?.landed).toBe(2);
    vi.advanceTimersByTime(1);
    expect(d.trip()).toMatchObject({ index: 2, landed: 3 });
    vi.advanceTimersByTime(GO_BACK_MS - 1);
    expect(d.trip()).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(d.trip()).toBeNull();
    expect(d.effects.at(-1)).toEqual({ kind: "showTalks", talkId: "tk_1" });
  });

  it("under reduced motion shows 8 of 12 tasks at once and goes back about 3.2 s after the hand-over", () => {
    const d = driver();
    d.send({ type: "startTalkTrip", trip: trip(12), at: 0, wide: true });
    d.send({ type: "routingReady", at: 1, still: true });
    expect(d.trip()).toMatchObject({ index: 7, landed: 8, still: true });
    d.send({ type: "routingDone", at: 2, still: true });
    vi.advanceTimersByTime(GO_BACK_MS);
    expect(d.trip()).toBeNull();
    expect(d.effects.at(-1)).toEqual({ kind: "showTalks", talkId: "tk_1" });
  });

  it.each<[string, TalkTrip, JourneyEffect[] | null]>([
    ["a finished talk stays on its finale", trip(2, true), null],
    [
      "an outside wrap-up reopens its sheet",
      { externalWrapupId: "w_1", finished: false, stops: stops(2) },
      [{ kind: "reopenWrapup", externalWrapupId: "w_1" }],
    ],
    ["a talk goes back to Talks with it selected", trip(2), [{ kind: "showTalks", talkId: "tk_1" }]],
  ])("when every stop has landed, %s", (_name, t, back) => {
    const d = driver();
    d.send({ type: "startTalkTrip", trip: t, at: 0, wide: true });
    d.send({ type: "routingReady", at: 1, still: true });
    d.send({ type: "routingDone", at: 2, still: true });
    d.effects.length = 0;
    vi.advanceTimersByTime(GO_BACK_MS * 10);
    expect(d.trip() === null).toBe(back !== null);
    expect(d.effects).toEqual(back ?? []);
  });

  it("a landed callback after a skip, a repeated one or one of another trip changes nothing", () => {
    let state = run(noJourney, [
      { type: "startTalkTrip", trip: trip(4), at: 0, wide: true },
      { type: "routingReady", at: 5, still: false },
      { type: "routingDone", at: 6, still: false },
      { type: "tripLanded", token: 5, index: 0 },
    ]);
    expect(journeyReducer(state, { type: "tripLanded", token: 5, index: 0 })).toBe(state);
    expect(journeyReducer(state, { type: "tripLanded", token: 4, index: 0 })).toBe(state);
    state = journeyReducer(state, { type: "skipTalkTrip", at: 7, still: false });
    expect(state.talkTrip).toMatchObject({ index: 3, landed: 4 });
    for (const index of [0, 1, 2, 3])
      expect(journeyReducer(state, { type: "tripLanded", token: 5, index })).toBe(state);
    expect(journeyReducer(state, { type: "tripAdvance", token: 5, index: 3 })).toBe(state);
  });

  it.each<[string, JourneyEvent[]]>([
    ["navigation to another place", [{ type: "navChanged", place: "queue", overlay: "none", openItemId: null }]],
    ["an overlay", [{ type: "navChanged", place: "subjects", overlay: "box", openItemId: null }]],
    ["an opened item", [{ type: "navChanged", place: "subjects", overlay: "none", openItemId: "i9" }]],
    ["a new journey", [start()]],
    ["close", [{ type: "closeTalkTrip" }]],
  ])("ends on %s", (_name, events) => {
    const state = run(noJourney, [
      { type: "startTalkTrip", trip: trip(2), at: 0, wide: true },
      { type: "routingReady", at: 1, still: false },
      { type: "routingDone", at: 2, still: false },
      ...events,
    ]);
    expect(state.talkTrip).toBeNull();
    expect(state.routing).toBeNull();
  });
});

describe("the routing stage", () => {
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => void vi.useRealTimers());

  it.each([
    ["never ready", [] as JourneyEvent[]],
    ["ready but never done", [{ type: "routingReady", at: 0, still: false }] as JourneyEvent[]],
  ])("a stage %s is closed after its time limit and the tasks travel", (_name, events) => {
    const d = driver();
    d.send({ type: "startTalkTrip", trip: trip(3), at: 0, wide: true });
    for (const e of events) d.send(e);
    vi.advanceTimersByTime(ROUTING_LIMIT_MS - 1);
    expect(d.store.get().routing).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(d.store.get().routing).toBeNull();
    expect(d.trip()).toMatchObject({ held: false, index: 0 });
  });

  it("skip (or Escape) while it prepares closes it and shows the trip at its end", () => {
    const state = run(noJourney, [
      { type: "startTalkTrip", trip: trip(3), at: 0, wide: true },
      { type: "skipTalkTrip", at: 9, still: false },
    ]);
    expect(state.routing).toBeNull();
    expect(state.talkTrip).toMatchObject({ index: 2, landed: 3, held: false, token: 9 });
  });

  it("a late done or ready after the trip ended does nothing", () => {
    const ended = run(noJourney, [
      { type: "startTalkTrip", trip: trip(3), at: 0, wide: true },
      { type: "routingReady", at: 1, still: false },
      { type: "closeTalkTrip" },
    ]);
    expect(journeyStep(ended, { type: "routingDone", at: 2, still: false })).toEqual({ state: ended, effects: [] });
    expect(journeyStep(ended, { type: "routingReady", at: 2, still: false })).toEqual({ state: ended, effects: [] });
    expect(journeyStep(ended, { type: "routingTimeout", at: 2, still: false })).toEqual({ state: ended, effects: [] });
  });

  it.each<[string, JourneyEvent[], JourneyEffect[]]>([
    ["a journey ends where it is", [start()], []],
    ["a stage that prepares closes", [{ type: "startTalkTrip", trip: trip(2), at: 0, wide: true }], []],
    [
      "a travelling trip goes back to its talk",
      [
        { type: "startTalkTrip", trip: trip(2), at: 0, wide: true },
        { type: "routingReady", at: 1, still: false },
      ],
      [{ kind: "showTalks", talkId: "tk_1" }],
    ],
  ])("narrowing the window during a run: %s", (_name, events, effects) => {
    const step = journeyStep(run(noJourney, events), { type: "narrowed" });
    expect(step.state).toMatchObject({ journey: null, routing: null, talkTrip: null });
    expect(step.effects).toEqual(effects);
    expect(journeyStep(noJourney, { type: "narrowed" }).state).toBe(noJourney);
  });
});

describe("what the map is handed during a trip", () => {
  const visible = new Set(["a_ops", "a_fin"]);
  const items = [
    { id: "i0", areaId: "a_ops" },
    { id: "i1", areaId: null },
    { id: "i2", areaId: "a_fin" },
  ];
  const t: TalkTrip = {
    talkId: "tk_1",
    finished: true,
    stops: [
      { itemId: "i0", text: "Pay" },
      { areaId: "a_fin", text: "Ask Bea" },
      { areaId: "a_hidden", text: "Ask Cy" },
      { itemId: "i2", areaId: "a_ops", text: "Book" },
    ],
  };
  const base = { trip: t, index: 0, landed: 0, token: 50, still: false, held: false };

  it.each([
    ["held: the tree holds still", { held: true }, { itemId: null, token: 50, locked: true }],
    [
      "a stop with an item travels to its current subject",
      {},
      { itemId: "i0", token: 50, chip: "Pay", framing: "route", locked: true, stop: 0, areaId: "a_ops" },
    ],
    [
      "an ask waits in its subject",
      { index: 1 },
      {
        itemId: null,
        token: 51,
        chip: "Ask Bea",
        framing: "route",
        locked: true,
        stop: 1,
        areaId: "a_fin",
        waiting: true,
      },
    ],
    [
      "an ask in a subject this person cannot see does not ping",
      { index: 2 },
      { itemId: null, token: 52, chip: "Ask Cy", framing: "route", locked: true, stop: 2, ping: false },
    ],
    ["reduced motion: nothing travels", { still: true, index: 3, landed: 3 }, { itemId: null, token: 50, ping: false }],
    [
      "every stop landed: the finale, in stop order, once each",
      { index: 3, landed: 4 },
      { itemId: null, token: 100_050, finale: ["a_ops", "a_fin"] },
    ],
  ])("%s", (_name, patch, expected) => {
    expect(tripMapInput({ ...base, ...patch }, items, visible)).toEqual(expected);
  });
});
