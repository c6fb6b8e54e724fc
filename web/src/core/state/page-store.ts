import { clearAvatarCache } from "../caches/avatar-cache";
import { Store } from "./store";
import type { State } from "./types";

/** The page's store: a change that removes access metadata also forgets the pictures fetched under it. */
export function createPageStore(initial: State): Store {
  return new Store(initial, { onAccessRemoved: clearAvatarCache });
}
