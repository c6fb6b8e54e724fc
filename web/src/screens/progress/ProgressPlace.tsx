// Progress as the frame's place: the figures of the visible work, and opening an item through the service.
import { useMemo } from "react";
import { openProgressItem } from "../../core/actions";
import type { Session } from "../../core/api";
import type { State, Store } from "../../core/state";
import { Progress } from "./Progress";

/** What the place needs of the frame's screen props. */
export interface ProgressPlaceProps {
  store: Store;
  state: State;
  session: Session | null;
  token: string | null;
  accountKey: string | null;
  now: string;
  flags: { collaborator: boolean };
  actions: { openItem(itemId: string): void; showPlace(place: "connections"): void };
}

let revisions = 0;

export function ProgressPlace({ store, state, session, token, accountKey, now, flags, actions }: ProgressPlaceProps) {
  const revision = useMemo(() => String(++revisions), [state.cursor, state.people, state.areas]);
  const open = async (itemId: string, signal: AbortSignal): Promise<boolean> => {
    if (!session) return false;
    const ready = await openProgressItem(store, session, itemId, signal);
    if (ready && !signal.aborted) actions.openItem(itemId);
    return ready;
  };
  return (
    <Progress
      token={token}
      account={accountKey}
      timezone={state.timezone}
      revision={revision}
      online={state.connectionStatus !== "offline"}
      {...(session && !flags.collaborator ? { onConnect: () => actions.showPlace("connections") } : {})}
      onOpen={open}
      state={state}
      now={now}
    />
  );
}
