// What the controller shows: the first gate that applies, else the frame with everything the screens receive.
// The frame is a part of its own, loaded only when someone is signed in (or in an idle moment after the sign-in
// screen is painted): the signed-out first screen draws none of it.
import { useEffect, useMemo, useRef, useState } from "react";
import { useAgentPreparations } from "../core/caches/preparations";
import { pendingTeamReviews } from "../core/state";
import { useOutlookReviewCount } from "../screens/connections";
import type { ControllerActions, FrameProps, LinkNotice } from "../screens/frame";
import { talkReach } from "../screens/frame/talk-access";
import { BootScreen } from "../screens/frame/BootScreen";
import { copy } from "../copy";
import type { TalksSummary } from "../screens/talks";
import type { Controller } from "./controller";
import { gateActions, renderGate } from "./gates";
import { CompanyMenu } from "../screens/sign-in";

type FramePart = typeof import("../screens/frame");
/** The frame's part once its load settled: the module, a failed load, or a load the automatic reload cancelled. */
export type FrameLoad = FramePart | "failed" | "reloading";

// Kept for the page's life, so that every render after the load draws the frame at once instead of suspending.
let frameLoad: FrameLoad | null = null;
let framePending: Promise<FrameLoad> | null = null;

/** The frame can be drawn: its part is loaded. */
export const frameLoaded = (load: FrameLoad | null): load is FramePart => load !== null && typeof load === "object";

/** Starts (or joins) the one load of the frame's part. */
export function loadFrame(): Promise<FrameLoad> {
  framePending ??= import("../screens/frame").then(
    (m: FramePart | undefined) => (frameLoad = m ?? "reloading"),
    () => (frameLoad = "failed"),
  );
  return framePending;
}

/**
 * The frame's part, or null while it is on its way. Signed in it is needed at once; signed out it follows once the
 * sign-in screen's first frame is painted, so that signing in does not wait for it.
 */
export function useFramePart(c: Controller): FrameLoad | null {
  const [part, setPart] = useState<FrameLoad | null>(frameLoad);
  const now = c.session !== null;
  // Signed out, the sign-in screen is what shows once the record is in and the probe has answered.
  const signInShown = c.state.hydrated && c.connected !== null;
  const clock = c.deps.clock;
  useEffect(() => {
    if (part !== null || (!now && !signInShown)) return;
    let live = true;
    const take = () => void loadFrame().then((p) => live && setPart(p));
    if (now) {
      take();
      return () => void (live = false);
    }
    // A frame callback runs before its paint; the timeout it sets runs after.
    let timer: unknown = null;
    const frame = clock.requestFrame(() => (timer = clock.setTimeout(take, 0)));
    return () => {
      live = false;
      clock.cancelFrame(frame);
      if (timer !== null) clock.clearTimeout(timer);
    };
  }, [part, now, signInShown, clock]);
  return part ?? frameLoad;
}

export interface AppViewProps {
  c: Controller;
  actions: ControllerActions;
  talks: TalksSummary;
  /** The frame's part, or null while it is on its way. */
  frame: FrameLoad | null;
}

function linkNoticeOf(c: Controller): LinkNotice {
  if (c.reviewUnavailable) return "reviewUnavailable";
  if (c.linkUnavailable) return "unavailable";
  if (c.deepLink !== null && c.session !== null) return "checking";
  return null;
}

export function AppView({ c, actions, talks, frame }: AppViewProps) {
  const token = c.session?.token ?? null;
  const online = c.state.connectionStatus === "online";
  const preparations = useAgentPreparations(c.store, token).entries.filter((entry) => entry.state === "ready").length;
  const outlook = useOutlookReviewCount(token, online);
  const latest = useRef(c);
  latest.current = c;
  const frameActions = useMemo<ControllerActions>(
    () => ({
      ...actions,
      showIntro: () => {
        actions.closeOverlay();
        gateActions(latest.current).replayIntro();
      },
    }),
    [actions],
  );
  const gate = renderGate(c, actions);
  const first = gateActions(c);
  if (gate !== null) return <>{gate}</>;
  // What shows while the application's part is on its way; a failed part shows the card a failed application does.
  if (frame === "failed") return <BootScreen failure={{ title: copy.err.generic }} onRetry={() => c.deps.reload()} />;
  if (!frameLoaded(frame)) return <BootScreen />;
  const { Frame } = frame;

  const props: FrameProps = {
    store: c.store,
    state: c.state,
    session: c.client?.account ?? null,
    client: c.client,
    draftAccount: c.draftAccount,
    accountKey: c.linkAccount,
    now: c.now,
    nav: c.nav,
    actions: frameActions,
    talkId: c.talkId,
    setTalkId: c.setTalkId,
    externalWrapupId: c.externalWrapupId,
    setExternalWrapupId: c.setExternalWrapupId,
    flags: {
      collaborator: c.collaborator,
      isAdmin: c.isAdmin,
      talkAccess: c.talkAccess,
      talks: c.talks,
      talkReach: talkReach(c, talks.list),
      notetakerOn: c.notetakerOn,
      severalCompanies: c.severalCompanies,
      toCompany: c.toCompany,
      steadyOffline: c.steadyOffline,
      connected: c.connected,
      aiPause: c.aiPause,
      focusHours: c.focusHours,
      reviewCount: pendingTeamReviews(c.state).length + preparations + outlook,
      firstRequest: first.firstRequest(),
      firstExamples: first.firstRequestExamples(),
    },
    notice: c.notice,
    linkNotice: linkNoticeOf(c),
    update: c.update,
    signInError: c.desktopSignInError,
    talkBadges: { talks: talks.badge, brainstorm: talks.brainstormBadge },
    talkSummary: talks,
    // ---- company menu (gates) ----
    companyMenu: (
      <CompanyMenu
        session={c.session}
        companyName={c.state.companyName}
        open={c.nav.companyMenuOpen}
        onOpen={() => actions.navigate({ companyMenuOpen: true })}
        onClose={() => actions.navigate({ companyMenuOpen: false })}
        changeAccount={actions.changeAccount}
      />
    ),
  };
  return <Frame {...props} />;
}
