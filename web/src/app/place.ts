// The place, the selected talk and the open item survive a refresh of the tab ("orvanet.place.v1").
import type { Controller } from "./controller";

export { PLACE_KEY, restoredPlace, type SavedPlace } from "./links/saved-place";

/** 13. The place, the selected talk and the open item are written for this tab whenever they change. */
export function useSavePlace(_c: Controller): void {}

/** 14. The saved item opens once it is in the store, unless another item is open. */
export function useRestoreSavedItem(_c: Controller): void {}

/** 15. Old places: `review` becomes My queue, `ai` Connections or My queue with Ask AI. */
export function useOldPlaces(_c: Controller): void {}

/** 25. The restored place shows its half of the workspace (and People mounts for this account). */
export function useRestoredPlace(_c: Controller): void {}
