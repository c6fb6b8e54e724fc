// How densely My queue and the sent list draw their rows, as Settings stored it for this account.
import type { State } from "../../core/state";

export type Density = "list" | "compact";

/**
 * "list" when this account stored it for the view, else compact (also for "grid", which older versions
 * offered). The sent list reads its own key, and the queue's when it has none.
 */
export function densityOf(queueView: State["queueView"], accountKey: string, view: "queue" | "posts"): Density {
  const stored =
    view === "posts" ? (queueView?.[`${accountKey}:posts`] ?? queueView?.[accountKey]) : queueView?.[accountKey];
  return stored === "list" ? "list" : "compact";
}
