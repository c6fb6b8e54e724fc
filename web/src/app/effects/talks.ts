// Talks reached from outside the talk screens: another talk's link, a clicked notification, the page a talk
// belongs on.
import { useEffect, useRef } from "react";
import { isTalkId, TALK_OPEN_EVENT } from "../../core/sync/talk-events";
import { NOTIFICATION_OPEN, type NotificationOpenDetail } from "../../shell/platform";
import { joinCall, stopRinging } from "../../core/state/call";
import type { TalkSummary } from "../../screens/talks";
import type { Controller } from "../controller";
import { showPlace } from "../navigation";

/** What a notification's tag names: a talk (with whether it rings a call), or nothing. */
export function talkOfTag(tag: unknown): { talkId: string; call: boolean } | null {
  if (typeof tag !== "string") return null;
  for (const prefix of ["talk:", "talk-task:", "call:"]) {
    if (tag.startsWith(prefix)) {
      const talkId = tag.slice(prefix.length);
      return isTalkId(talkId) ? { talkId, call: prefix === "call:" } : null;
    }
  }
  return null;
}

/** 8. Another talk asks for a talk: it shows, on Brainstorm when that page is shown, else on Talks. */
export function useTalkOpenEvent(c: Controller): void {
  const { navigate, setTalkId } = c;
  useEffect(() => {
    const open = (event: Event) => {
      const talkId = (event as CustomEvent<{ talkId?: unknown } | null>).detail?.talkId;
      if (!isTalkId(talkId)) return;
      setTalkId(talkId);
      navigate((nav) => showPlace(nav.designNav === "brainstorm" ? "brainstorm" : "talks")(nav));
    };
    window.addEventListener(TALK_OPEN_EVENT, open);
    return () => window.removeEventListener(TALK_OPEN_EVENT, open);
  }, [navigate, setTalkId]);
}

/** 16. A clicked notification: its talk (a call's "answer" also joins, its "decline" only stops ringing), else My queue. */
export function useNotificationClicks(c: Controller, talkList: readonly TalkSummary[], refreshTalks: () => void): void {
  const { talkAccess, session, navigate, setTalkId, store, linkAccount } = c;
  const token = session?.token ?? null;
  useEffect(() => {
    // My queue's own list, the person's work, whatever view of the work place was shown last.
    const showMyQueue = () => {
      navigate(showPlace("queue"));
      if (linkAccount === null || store.get().workView?.[linkAccount] === "queue") return;
      store.set((s) => ({ workView: { ...(s.workView ?? {}), [linkAccount]: "queue" } }));
    };
    const clicked = (event: Event) => {
      const detail = (event as CustomEvent<Partial<NotificationOpenDetail> | null>).detail;
      const tag = typeof detail?.tag === "string" ? detail.tag : "";
      const action = typeof detail?.action === "string" ? detail.action : null;
      const named = talkOfTag(tag);
      if (named?.call && action === "decline") {
        stopRinging();
        return;
      }
      if (!named || !talkAccess) {
        showMyQueue();
        return;
      }
      const known = talkList.find((t) => t.id === named.talkId);
      const kind = known?.kind === "brainstorm" ? "brainstorm" : "talk";
      setTalkId(named.talkId);
      navigate(showPlace(kind === "brainstorm" ? "brainstorm" : "talks"));
      if (named.call && action === "answer" && token) {
        void joinCall(token, named.talkId, known?.title ?? "", refreshTalks, kind, true).catch(() => {});
      }
    };
    window.addEventListener(NOTIFICATION_OPEN, clicked);
    return () => window.removeEventListener(NOTIFICATION_OPEN, clicked);
  }, [talkAccess, talkList, token, refreshTalks, navigate, setTalkId, store, linkAccount]);
}

/** 19. Answering from a phone's call screen: phone shells only; the desktop has nothing to do here. */
export function usePhoneCallAnswer(_c: Controller): void {
  useEffect(() => {}, []);
}

/**
 * 20. A talk shown on the page of the other kind: follow a fresh choice there, else drop the selection. A choice
 * counts as fresh until its kind is known, so a talk whose kind arrives late with the list is followed too.
 */
export function useTalkPageKind(c: Controller, talkList: readonly TalkSummary[]): void {
  const { talkId, navigate, setTalkId } = c;
  const place = c.nav.designNav;
  // The selection whose kind was last known here.
  const judged = useRef<string | null>(null);
  useEffect(() => {
    if (talkId === null) {
      judged.current = null;
      return;
    }
    const kind = talkList.find((t) => t.id === talkId)?.kind;
    if (!kind) return;
    const changed = judged.current !== talkId;
    judged.current = talkId;
    const wrong = (place === "talks" && kind === "brainstorm") || (place === "brainstorm" && kind === "talk");
    if (!wrong) return;
    if (changed) navigate({ designNav: kind === "brainstorm" ? "brainstorm" : "talks" });
    else setTalkId(null);
  }, [talkId, place, talkList, navigate, setTalkId]);
}
