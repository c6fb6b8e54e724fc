// The message journey and the talk trip on the map: the controller holds their state, arms their one timer,
// ends them when the navigation or the window moves away, and turns their steps into navigation.
import { useEffect, useRef, useSyncExternalStore } from "react";
import {
  JourneyStore,
  nextTimer,
  stopShown,
  timerKey,
  type JourneyActions,
  type JourneyEffect,
  type JourneyEvent,
  type TalkTrip,
} from "../core/journey";
import type { ControllerActions } from "../screens/frame";
import type { Controller } from "./controller";
import { pageScreen, type ScreenWatch } from "./deps";
import { gateActions } from "./gates/gate-state";
import { clearSearch } from "./navigation";

/** Where the Box was opened from, and whether anything opened or moved while it stayed open. */
interface BoxWatch {
  place: string;
  openItemId: string | null;
  moved: boolean;
}

interface JourneyControl {
  store: JourneyStore;
  actions: JourneyControls | null;
  box: BoxWatch | null;
  c: (() => Controller) | null;
  bag: (() => ControllerActions) | null;
}

const controls = new WeakMap<object, JourneyControl>();

function controlOf(appStore: object): JourneyControl {
  let control = controls.get(appStore);
  if (!control) {
    control = { store: new JourneyStore(), actions: null, box: null, c: null, bag: null };
    controls.set(appStore, control);
  }
  return control;
}

const screenOf = (c: Controller): ScreenWatch => c.deps.screen ?? pageScreen();

function apply(control: JourneyControl, effects: readonly JourneyEffect[]): void {
  const c = control.c?.();
  const bag = control.bag?.();
  if (!c || !bag) return;
  for (const effect of effects) {
    switch (effect.kind) {
      case "showMap":
        // The Box closes without its receipt; a journey also forgets the held answer and the first-request flag.
        bag.items?.setSubmittedItemId(null);
        if (effect.forgetBox) {
          bag.items?.setPendingBody(null);
          gateActions(c).endFirstRequest();
        }
        c.navigate((nav) => ({
          ...clearSearch(nav),
          overlay: "none",
          subjectsEditing: false,
          openItemId: null,
          recordTarget: null,
          designNav: "subjects",
          workspaceView: "subjects",
          scrollReset: nav.scrollReset + 1,
        }));
        break;
      case "restore":
        c.navigate({
          designNav: effect.back.nav as Controller["nav"]["designNav"],
          workspaceView: effect.back.view,
          openItemId: effect.back.itemId,
        });
        break;
      case "showQueue":
        bag.goHome();
        c.navigate((nav) => ({ scrollReset: nav.scrollReset + 1 }));
        break;
      case "showReceipt":
        bag.showMyPosts(effect.itemId);
        break;
      case "reopenWrapup":
        c.setExternalWrapupId(effect.externalWrapupId);
        break;
      case "showTalks":
        if (effect.talkId !== null) c.setTalkId(effect.talkId);
        bag.showPlace("talks");
        break;
    }
  }
}

function send(control: JourneyControl, event: JourneyEvent): void {
  apply(control, control.store.dispatch(event));
}

/** What the send path and the screens call; built once per page with the action bag. */
export interface JourneyControls extends JourneyActions {
  startJourney(itemId: string): void;
  rememberFirstJourney(itemId: string): void;
}

export function journeyActions(c: () => Controller, bag: () => ControllerActions): JourneyControls {
  const control = controlOf(c().store);
  control.c = c;
  control.bag = bag;
  const at = () => c().deps.clock.now();
  const still = () => screenOf(c()).reducedMotion();
  const wide = () => screenOf(c()).wide();
  const run = (event: JourneyEvent) => send(control, event);
  const actions: JourneyControls = {
    get: control.store.get,
    subscribe: control.store.subscribe,
    reducedMotion: still,
    startJourney: (itemId) => {
      const now = c();
      const box = control.box;
      run({
        type: "startJourney",
        itemId,
        at: at(),
        wide: wide(),
        where: {
          place: now.nav.designNav,
          view: now.nav.workspaceView,
          overlay: now.nav.overlay,
          openItemId: now.nav.openItemId,
          receiptItemId: bag().items?.submittedItemId() ?? null,
        },
        sentFrom: box && !box.moved ? { itemId, place: box.place, openItemId: box.openItemId } : null,
      });
    },
    rememberFirstJourney: (itemId) => run({ type: "rememberFirstJourney", itemId }),
    journeyBack: () => run({ type: "journeyBack" }),
    closeJourney: () => run({ type: "closeJourney" }),
    showReceipt: () => run({ type: "showReceipt" }),
    pickAnother: (token) => run({ type: "pickAnother", token }),
    startTalkTrip: (trip: TalkTrip) => run({ type: "startTalkTrip", trip, at: at(), wide: wide() }),
    showTalkTrip: (trip: TalkTrip) => run({ type: "showTalkTrip", trip, at: at(), still: still() }),
    tripLanded: (token, index) => run({ type: "tripLanded", token, index }),
    skipTalkTrip: () => run({ type: "skipTalkTrip", at: at(), still: still() }),
    talkTripBack: () => run({ type: "talkTripBack" }),
    closeTalkTrip: () => run({ type: "closeTalkTrip" }),
    routingReady: () => run({ type: "routingReady", at: at(), still: still() }),
    routingDone: () => run({ type: "routingDone", at: at(), still: still() }),
  };
  control.actions = actions;
  return actions;
}

/** The journey actions built for this page's store (the talk screens and tests reach a trip through them). */
export function journeyControls(appStore: object): JourneyControls | null {
  return controls.get(appStore)?.actions ?? null;
}

/** The journey and trip state for rendering. */
export function useJourneyState(c: Controller) {
  const control = controlOf(c.store);
  return useSyncExternalStore(control.store.subscribe, control.store.get);
}

/** 3. The journey's and the trip's timers (journey, trip and navigation). */
export function useJourneyTimers(c: Controller): void {
  const control = controlOf(c.store);
  const state = useJourneyState(c);
  const latest = useRef(c);
  latest.current = c;
  const { designNav, overlay, openItemId } = c.nav;

  // What the Box opened over, so that a journey starts only if nothing opened or moved while it stayed open.
  useEffect(() => {
    if (overlay !== "box") {
      control.box = null;
      return;
    }
    const box = control.box;
    if (box === null) control.box = { place: designNav, openItemId, moved: false };
    else if (box.place !== designNav || box.openItemId !== openItemId) box.moved = true;
  }, [control, overlay, designNav, openItemId]);

  // A journey or trip lives only on the Subjects page with nothing over it.
  useEffect(() => {
    send(control, { type: "navChanged", place: designNav, overlay, openItemId });
  }, [control, designNav, overlay, openItemId]);

  // A window narrowed under 760 px during a run ends it.
  const screen = screenOf(c);
  useEffect(() => {
    return screen.onWidth(() => {
      if (!screen.wide()) send(control, { type: "narrowed" });
    });
  }, [control, screen]);

  const key = timerKey(state);
  useEffect(() => {
    const now = latest.current;
    const visible = new Set(now.state.areas.filter((a) => a.archivedAt == null).map((a) => a.id));
    const timer = nextTimer(control.store.get(), (stop) => stopShown(stop, now.state.items, visible));
    if (!timer) return;
    const clock = now.deps.clock;
    const handle = clock.setTimeout(() => {
      const event = timer.event;
      // A stage that never answers goes on with the time and motion preference of when it gave up.
      const fired: JourneyEvent =
        event.type === "routingTimeout"
          ? { ...event, at: clock.now(), still: screenOf(latest.current).reducedMotion() }
          : event;
      send(control, fired);
    }, timer.delay);
    return () => clock.clearTimeout(handle);
  }, [control, key]);
}
