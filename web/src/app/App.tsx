// The application controller: the page's one state store, the state that belongs to no single screen, and the
// effects that tie the store to the outside world, declared in a fixed order (an effect runs after the render in
// which its triggers changed, in declaration order). What it shows is the first gate that applies, else the frame.
import { useMemo, useRef } from "react";
import { initialState, Store } from "../core/state";
import { createPageStore } from "../core/caches/page-store";
import { useFocusHome } from "../ui/focus-home";
import { useTalksSummary } from "../screens/talks/summary";
import { buildActions } from "./actions";
import { useController } from "./controller";
import { appDeps, type AppDeps } from "./deps";
import { useClock, useServiceProbe, useSteadyOffline } from "./effects/connection";
import { useBoxRequest, useShortcuts, useUpdates } from "./effects/host";
import {
  useConnectionReturn,
  useHandOffLink,
  useLinkResolver,
  useLinkedTalkDone,
  useLinkedTalkPlace,
  useTalkAddress,
  useWrapupAddress,
} from "./effects/links";
import { useNoticeTimeout, useStorageNotices } from "./effects/notices";
import { useAutosave, useMapRefresh, useReadySignal, useRecordLoad, useSyncEngine } from "./effects/record";
import {
  useAccountCleanup,
  useAiBudget,
  useBadge,
  useBadgeSignal,
  useClearPendingSignIn,
  useDesktopSignIn,
  useFocusHours,
  useFollowLanguage,
  useNameSignIn,
  useOtherCompanies,
  usePresenceBeat,
} from "./effects/session";
import { useNotificationClicks, usePhoneCallAnswer, useTalkOpenEvent, useTalkPageKind } from "./effects/talks";
import { AppView, frameLoaded, useFramePart } from "./AppView";
import {
  useChangeAccount,
  useFirstRequestBookkeeping,
  useFirstRunGrace,
  useGateProgress,
  usePlacementKey,
} from "./gates";
import { useJourneyTimers } from "./journey";
import { useNotificationPass } from "./notifications";
import { useOwnerOffers } from "./owner-offers";
import { useOldPlaces, useRestoredPlace, useRestoreSavedItem, useSavePlace } from "./place";

/** The page's one store; every screen reads and changes it. */
export const store = createPageStore(initialState());
// Routing examples are learnt per service origin, so they are found again after a reload.
store.learningNamespace = appDeps().api.apiBase;

export interface AppProps {
  /** Tests pass fakes; the page uses the real ones. */
  deps?: AppDeps;
  /** Tests pass a fresh store; the page uses the module's. */
  appStore?: Store;
}

const pageDeps = appDeps();

export function App({ deps = pageDeps, appStore = store }: AppProps) {
  const c = useController(deps, appStore);
  const talksSummary = useTalksSummary(c.session?.token ?? null, c.state.meId, c.state.people, c.talkId);
  const resolveLinks = useLinkResolver(c);
  const changeAccount = useChangeAccount(c);
  const frame = useFramePart(c);

  useSteadyOffline(c); // 1
  useFirstRequestBookkeeping(c); // 2 (gates)
  useJourneyTimers(c); // 3 (journey)
  useNoticeTimeout(c); // 4
  useHandOffLink(c); // 5
  useClearPendingSignIn(c); // 6
  usePresenceBeat(c); // 7
  useTalkOpenEvent(c); // 8
  useTalkAddress(c); // 9
  useLinkedTalkPlace(c); // 10
  useLinkedTalkDone(c); // 11
  useWrapupAddress(c); // 12
  useSavePlace(c); // 13 (saved place)
  useRestoreSavedItem(c); // 14 (saved place)
  useOldPlaces(c); // 15 (saved place)
  useNotificationClicks(c, talksSummary.list, talksSummary.refresh); // 16
  useBadge(c); // 17
  useBadgeSignal(c, talksSummary.list); // 18
  usePhoneCallAnswer(c); // 19
  useTalkPageKind(c, talksSummary.list); // 20
  useGateProgress(c); // 21 (gates)
  useFollowLanguage(c); // 22
  useDesktopSignIn(c); // 23
  useAccountCleanup(c); // 24
  useRestoredPlace(c); // 25 (saved place)
  useNameSignIn(c); // 26
  useOtherCompanies(c, changeAccount); // 27
  useConnectionReturn(c); // 28
  usePlacementKey(c); // 29 (gates)
  useAiBudget(c); // 30
  useFirstRunGrace(c); // 31 (gates)
  useStorageNotices(c); // 32
  useClock(c); // 33
  useServiceProbe(c); // 34
  useSyncEngine(c, resolveLinks); // 35
  useMapRefresh(c); // 36
  useUpdates(c); // 37
  useRecordLoad(c); // 38
  useAutosave(c); // 39
  useBoxRequest(c); // 40
  useFocusHours(c); // 41
  useNotificationPass(c); // 42 (notifications)
  useShortcuts(c); // 43
  useReadySignal(c, c.session === null || frameLoaded(frame)); // 44
  useOwnerOffers(c); // 45 (company actions)
  // A screen that goes while it holds focus (a finished step, a removed button) leaves it on the place's heading.
  useFocusHome();

  // The action modules, built once per mount (the session never changes during a page's life); they read the
  // controller as it is when they are called.
  const latest = useRef(c);
  latest.current = c;
  const actions = useMemo(() => buildActions(latest, changeAccount), [changeAccount]);
  return <AppView c={c} actions={actions} talks={talksSummary} frame={frame} />;
}
