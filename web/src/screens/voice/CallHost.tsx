// The call layer: an incoming ring and the running call. With no call service on this build there is
// neither, so it renders nothing.
import { useSyncExternalStore } from "react";
import type { Person } from "@orvanet/shared";
import { callSession, subscribeCall } from "../../core/state/call";

export interface CallHostProps {
  token: string;
  people: Person[];
  viewingTalkId: string | null;
  onOpenTalk: (talkId: string) => void;
  onOpenReview: (wrapupId: string) => void;
  onChanged: () => void;
}

export function CallHost(_props: CallHostProps) {
  const call = useSyncExternalStore(subscribeCall, callSession, callSession);
  if (call.active === null && call.ringing === null) return null;
  return <div className="call-host" data-talk={call.active?.talkId ?? call.ringing?.talkId} />;
}
