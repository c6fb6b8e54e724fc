// Progress as the frame's place: the figures of the visible work, and opening an item through the service.
import { useMemo } from "react";
import type { SessionAccount, SessionClient } from "../../core/api";
import type { State } from "../../core/state";
import { Progress } from "./Progress";

/** What the place needs of the frame's screen props. */
export interface ProgressPlaceProps {
  state: State;
  session: SessionAccount | null;
  client: SessionClient | null;
  accountKey: string | null;
  now: string;
  flags: { collaborator: boolean };
  actions: {
    openItem(itemId: string): void;
    showPlace(place: "connections"): void;
    openProgressItem?(itemId: string, signal?: AbortSignal): Promise<boolean>;
  };
}

let revisions = 0;

export function ProgressPlace({ state, session, client, accountKey, now, flags, actions }: ProgressPlaceProps) {
  const revision = useMemo(() => String(++revisions), [state.cursor, state.people, state.areas]);
  const open = async (itemId: string, signal: AbortSignal): Promise<boolean> => {
    if (!actions.openProgressItem) return false;
    const ready = await actions.openProgressItem(itemId, signal);
    if (ready && !signal.aborted) actions.openItem(itemId);
    return ready;
  };
  return (
    <Progress
      token={client?.token ?? null}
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
