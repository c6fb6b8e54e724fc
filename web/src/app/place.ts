// The place, the selected talk and the open item survive a refresh of the tab ("orvanet.place.v1").
import { useEffect, useRef } from "react";
import type { Controller } from "./controller";
import { PLACE_KEY, type SavedPlace } from "./links/saved-place";
import { isPlace, navReducer } from "./navigation";

export { PLACE_KEY, restoredPlace, type SavedPlace } from "./links/saved-place";

// The saved item waits here until it is opened or given up, so a refresh before the record loads keeps it.
const waiting = new WeakMap<SavedPlace, boolean>();
const itemWaits = (saved: SavedPlace | null): saved is SavedPlace =>
  saved !== null && saved.item !== null && waiting.get(saved) !== false;

/** 13. The place, the selected talk and the open item are written for this tab whenever they change. */
export function useSavePlace(c: Controller): void {
  const { session, deps, talkId, savedPlace } = c;
  const { designNav, openItemId } = c.nav;
  useEffect(() => {
    if (!session || !isPlace(designNav)) return;
    const talk = designNav === "talks" || designNav === "brainstorm" ? talkId : null;
    const item = openItemId ?? (itemWaits(savedPlace) ? savedPlace.item : null);
    try {
      // The company is written too: a person id alone can name someone in another company of this device.
      const value = { person: session.personId, company: session.companyId, nav: designNav, talk, item };
      deps.storage.session()?.setItem(PLACE_KEY, JSON.stringify(value));
    } catch {
      // This tab simply starts on My queue next time.
    }
  }, [session, deps, designNav, talkId, openItemId, savedPlace]);
}

/** 14. The saved item opens once it is in the store, unless another item is open. */
export function useRestoreSavedItem(c: Controller): void {
  const { savedPlace, navigate } = c;
  const openItemId = c.nav.openItemId;
  // The visible (access-scoped) items: an item out of this person's reach never opens from a saved place.
  const present = itemWaits(savedPlace) && c.state.items.some((item) => item.id === savedPlace.item);
  useEffect(() => {
    if (!itemWaits(savedPlace)) return;
    if (openItemId !== null) {
      waiting.set(savedPlace, false);
      return;
    }
    if (!present) return;
    waiting.set(savedPlace, false);
    navigate({ openItemId: savedPlace.item });
  }, [savedPlace, openItemId, present, navigate]);
}

/** 15. Old places: `review` becomes My queue, `ai` Connections or My queue with Ask AI. */
export function useOldPlaces(c: Controller): void {
  const { navigate } = c;
  const old = c.nav.designNav === "review" || c.nav.designNav === "ai";
  useEffect(() => {
    if (old) navigate((nav) => navReducer(nav, { type: "oldPlace" }));
  }, [old, navigate]);
}

/** 25. The restored place shows its half of the workspace (and People mounts for this account). */
export function useRestoredPlace(c: Controller): void {
  const { savedPlace, linkAccount, draftAccount, navigate } = c;
  const done = useRef(false);
  const still = savedPlace !== null && c.nav.designNav === savedPlace.nav;
  useEffect(() => {
    if (done.current || linkAccount === null || !still) return;
    done.current = true;
    navigate((nav) => navReducer(nav, { type: "restored", account: draftAccount }));
  }, [linkAccount, draftAccount, still, navigate]);
}
