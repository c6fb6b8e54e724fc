// The update state outlives a remount of the controller (a new language): a downloaded update is not announced
// a second time, so forgetting it would hide the install button until the next restart.
import type { UpdateState } from "./updates";

let last: UpdateState = { status: "idle" };

export function rememberedUpdate(): UpdateState {
  return last;
}

export function rememberUpdate(next: UpdateState): void {
  last = next;
}
