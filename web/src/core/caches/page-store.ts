import { Store, type State } from "../state";
import { clearAvatarCache } from "./avatar-cache";

/** The page's store: a change that removes access metadata also forgets the pictures fetched under it. */
export function createPageStore(initial: State): Store {
  return new Store(initial, { onAccessRemoved: clearAvatarCache });
}
