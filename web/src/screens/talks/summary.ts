// The talk list and its news for this person. Without a talk service on this build the list stays empty.
import { useCallback, useState } from "react";
import type { Person } from "@orvanet/shared";

export interface TalkSummary {
  id: string;
  kind: "talk" | "brainstorm";
  title: string;
  unread: number;
  muted: boolean;
  mentionsMe: boolean;
  asksForMe: boolean;
}

export interface TalkRosterEntry {
  id: string;
  name: string;
  avatarVersion: string | null;
}

export interface TalksSummary {
  list: TalkSummary[];
  roster: TalkRosterEntry[];
  badge: number;
  brainstormBadge: number;
  refresh: () => void;
  notificationStyle: string | null;
  setNotificationStyle: (style: string) => void;
}

const NONE: TalkSummary[] = [];
const NOBODY: TalkRosterEntry[] = [];

export function useTalksSummary(
  _token: string | null,
  _meId: string,
  _people: Person[],
  _viewing: string | null,
): TalksSummary {
  const [notificationStyle, setNotificationStyle] = useState<string | null>(null);
  const refresh = useCallback(() => {}, []);
  return { list: NONE, roster: NOBODY, badge: 0, brainstormBadge: 0, refresh, notificationStyle, setNotificationStyle };
}
