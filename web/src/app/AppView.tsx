// What the controller shows: the first gate that applies, else the frame with everything the screens receive.
import { useMemo, useRef } from "react";
import { useAgentPreparations } from "../core/caches/preparations";
import { pendingTeamReviews } from "../core/state";
import { useOutlookReviewCount } from "../screens/connections";
import { Frame, talkReach, type ControllerActions, type FrameProps, type LinkNotice } from "../screens/frame";
import type { TalksSummary } from "../screens/talks";
import type { Controller } from "./controller";
import { gateActions, renderGate } from "./gates";
import { CompanyMenu } from "../screens/sign-in";

export interface AppViewProps {
  c: Controller;
  actions: ControllerActions;
  talks: TalksSummary;
}

function linkNoticeOf(c: Controller): LinkNotice {
  if (c.reviewUnavailable) return "reviewUnavailable";
  if (c.linkUnavailable) return "unavailable";
  if (c.deepLink !== null && c.session !== null) return "checking";
  return null;
}

export function AppView({ c, actions, talks }: AppViewProps) {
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
    [actions]
  );
  const gate = renderGate(c, actions);
  if (gate !== null) return <>{gate}</>;

  const props: FrameProps = {
    store: c.store,
    state: c.state,
    session: c.session,
    token,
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
