// The record: loaded once per page, saved 400 ms after the last change, synchronised while signed in, the
// company map refreshed while it is being edited, and "ready" once the boot has passed.
import { useEffect, useLayoutEffect, useRef, useSyncExternalStore } from "react";
import { copy } from "../../copy";
import type { Controller } from "../controller";
import { clearReviewLink } from "../links/review-link";
import { failureText } from "../../core/api";
import { opensFromDisk } from "../gates/select";

export const PHOTO_NOTICE_KEY = "orvanet.photo-notice";

// Marks on the page's performance timeline, so a start-time figure can be split into its parts.
function mark(name: string): void {
  try {
    performance.mark(name);
  } catch {
    // No timeline: nothing to split.
  }
}
export const EXPIRY_SAVE_RETRY_MS = 2_000;

/**
 * The service said the sign-in expired: the record is saved first (retried until it is), the stored session is
 * cleared, another held company opened when there is one, and the page reloads into it.
 */
export function expiryHandler(c: Controller, mounted: () => boolean): () => Promise<void> {
  return async () => {
    const { deps, store } = c;
    const review = c.reviewLink;
    if (review) {
      try {
        const storage = deps.storage.local();
        if (storage) clearReviewLink(storage, review);
      } catch {
        // It expires by itself.
      }
      c.setReviewLink(null);
    }
    for (;;) {
      try {
        await deps.persistence.save(store.get(), store.get().cursor);
        break;
      } catch {
        if (!mounted()) return;
        c.setNotice(copy.shell.saveFailed);
        await new Promise<void>((resolve) => deps.clock.setTimeout(resolve, EXPIRY_SAVE_RETRY_MS));
        if (!mounted()) return;
      }
    }
    try {
      await deps.api.saveSession(null);
    } catch {
      c.setNotice(copy.shell.expiredSignInStuck);
      return;
    }
    try {
      await deps.api.resumeSignIn();
    } catch {
      // Without another company the reload shows the sign-in screen.
    }
    deps.reload();
  };
}

/** 35. The engine runs from hydration while signed in (from the frame after); the store makes operations only while it does. */
export function useSyncEngine(c: Controller, resolveLinks: (readableIds: string[]) => void): void {
  const { session, deps, store, syncRef, setNotice } = c;
  const hydrated = c.state.hydrated;
  const latest = useRef(c);
  latest.current = c;
  useEffect(() => {
    if (!session || !hydrated) return;
    let mounted = true;
    const waiting = latest.current.deepLink !== null || latest.current.reviewLink !== null;
    store.connected = true;
    const engine = deps.sync(
      store,
      session,
      (text) => setNotice(text),
      () => void expiryHandler(latest.current, () => mounted)(),
      waiting ? resolveLinks : undefined,
    );
    syncRef.current = engine;
    // Started once the screen it opens on has been painted: its first status change would otherwise draw the
    // whole frame a second time before the first one reached the screen.
    let timer: unknown = null;
    const frame = deps.clock.requestFrame(() => (timer = deps.clock.setTimeout(() => engine.start(), 0)));
    return () => {
      deps.clock.cancelFrame(frame);
      if (timer !== null) deps.clock.clearTimeout(timer);
      mounted = false;
      store.connected = false;
      engine.stop();
      if (syncRef.current === engine) syncRef.current = null;
    };
  }, [session, hydrated, deps, store, syncRef, setNotice, resolveLinks]);
}

/** 36. While Settings, People or the subject editor is open, the company map is fetched fresh. */
export function useMapRefresh(c: Controller): void {
  const { session, deps, store, setNotice } = c;
  const { overlay, subjectsEditing, designNav } = c.nav;
  const wanted = session !== null && (overlay === "settings" || designNav === "people" || subjectsEditing);
  useEffect(() => {
    if (!wanted || !session) return;
    let live = true;
    deps.api.getMap(session.token).then(
      (map) => {
        if (!live) return;
        const settings = map.settings;
        store.set({
          areas: map.areas,
          people: map.people,
          ...(settings ? { settings, timezone: settings.timezone, companyName: settings.name } : {}),
        });
      },
      () => {
        if (live) setNotice(copy.shell.settingsNotRefreshed);
      },
    );
    return () => {
      live = false;
    };
  }, [wanted, overlay, subjectsEditing, designNav, session, deps, store, setNotice]);
}

/** 38. The record loads into the store once per page; a failure keeps the boot screen and writes nothing. */
export function useRecordLoad(c: Controller): void {
  const { deps, store, setLoadError, setNotice } = c;
  useEffect(() => {
    let live = true;
    mark("orvanet:record-load");
    deps.persistence.hydrateOnce(store).then(
      () => {
        mark("orvanet:record-hydrated");
        if (!live) return;
        const storage = deps.storage.session();
        let text: string | null = null;
        try {
          text = storage?.getItem(PHOTO_NOTICE_KEY) ?? null;
          if (text !== null) storage?.removeItem(PHOTO_NOTICE_KEY);
        } catch {
          text = null;
        }
        if (text) setNotice(text);
      },
      (error: unknown) => {
        if (live) setLoadError(failureText(error, copy.shell.savedUnreadable));
      },
    );
    return () => {
      live = false;
    };
  }, [deps, store, setLoadError, setNotice]);
}

/**
 * 39. Once hydrated, the record is written 400 ms after the last change of the fields below. Leaving the
 * controller (a remount for a new language) writes a waiting save at once instead of dropping its timer.
 */
export function useAutosave(c: Controller): void {
  const { deps, store } = c;
  const raw = useSyncExternalStore(store.subscribe, store.get, store.get);
  const leaving = useRef(false);
  useLayoutEffect(
    () => () => {
      leaving.current = true;
    },
    [],
  );
  useEffect(() => {
    if (!raw.hydrated) return;
    const dispose = deps.persistence.autosave(store.get, () => store.get().cursor);
    return () => {
      if (leaving.current) void deps.persistence.flushPendingSaves();
      dispose();
    };
  }, [
    raw.hydrated,
    raw.items,
    raw.events,
    raw.pending,
    raw.areas,
    raw.people,
    raw.settings,
    raw.notificationReceipts,
    raw.onboardingDrafts,
    raw.personalPins,
    raw.personalOrder,
    raw.subjectCreations,
    raw.seenFirstRun,
    deps,
    store,
  ]);
}

// One "first render" and one "ready" per page load: a remount (a language change) is not a new start.
let firstRenderSent = false;
let readySent = false;

function sendFirstRender(deps: Controller["deps"]): void {
  if (firstRenderSent) return;
  firstRenderSent = true;
  mark("orvanet:first-render");
  void deps.platform.signalFirstRender();
}

/**
 * 44. "first render" goes out on the frame that first draws the screen after the boot card: asked for when that
 * screen is committed, before any effect's work. "ready" follows on the next frame, once that screen has been
 * painted: the boot gate passed (the record in, and the probe answered unless the person's own record opens from
 * disk), never after a failed load. Both wait until that screen can be drawn (`drawable`: the frame's part is
 * there when the frame is the screen).
 */
export function useReadySignal(c: Controller, drawable = true): void {
  const { deps, connected, loadError } = c;
  const hydrated = c.state.hydrated && drawable;
  const fromDisk = opensFromDisk({
    hydrated: c.state.hydrated,
    hasSession: c.session !== null,
    meId: c.state.meId,
    sessionPersonId: c.session?.personId ?? null,
  });
  const shown = hydrated && (connected !== null || fromDisk) && loadError === null;
  useLayoutEffect(() => {
    if (firstRenderSent || !shown) return;
    const frame = deps.clock.requestFrame(() => sendFirstRender(deps));
    return () => deps.clock.cancelFrame(frame);
  }, [shown, deps]);
  useEffect(() => {
    if (readySent || !shown) return;
    let next: unknown = null;
    const frame = deps.clock.requestFrame(() => {
      sendFirstRender(deps);
      // The frame after the one that drew the screen: by then it is painted.
      next = deps.clock.requestFrame(() => {
        readySent = true;
        mark("orvanet:ready");
        void deps.platform.signalReady();
      });
    });
    return () => {
      deps.clock.cancelFrame(frame);
      if (next !== null) deps.clock.cancelFrame(next);
    };
  }, [shown, deps]);
}
