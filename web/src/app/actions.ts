// The controller's action bag, built once per page: navigation, notices, account changes and updates, then one
// line per action module. Every action reads the controller as it is when called.
import { flushSync } from "react-dom";
import { createItemActions, openProgressItem } from "../core/actions";
import { cachedPreparations } from "../core/caches/preparations";
import { assertAttachmentsFit, saveDraftSoon } from "../core/persist";
import type { AccountChange, ControllerActions } from "../screens/frame";
import type { Controller } from "./controller";
import { companyActions } from "./company";
import { firstRequestDeps } from "./gates/gate-state";
import { installUpdate } from "./effects/host";
import { journeyActions } from "./journey";
import { displayedPlace, keepSettingsOpen, navReducer, showPlace, storedWorkView, type NavEvent } from "./navigation";

export interface ControllerRef {
  readonly current: Controller;
}

export type ChangeAccount = (change: AccountChange) => Promise<void>;

export function buildActions(ref: ControllerRef, changeAccount: ChangeAccount): ControllerActions {
  const c = () => ref.current;
  const session = ref.current.session;
  const displayed = () => {
    const now = c();
    return displayedPlace(now.nav, now.linkAccount ? now.store.get().workView?.[now.linkAccount] : undefined);
  };
  const dispatch = (event: NavEvent) => {
    const now = c();
    now.navigate((nav) => navReducer(nav, event));
    const view = storedWorkView(event);
    const key = now.linkAccount;
    if (view === null || key === null || now.store.get().workView?.[key] === view) return;
    now.store.set((s) => ({ workView: { ...(s.workView ?? {}), [key]: view } }));
    // The choice holds on screen; a failed save is retried with the next one.
    now.deps.persistence.save(now.store.get(), now.store.get().cursor).catch(() => {});
  };
  const bag: ControllerActions = {
    navigate: (patch) => c().navigate(patch),
    dispatch,
    showPlace: (place) => dispatch({ type: "choose", place, displayed: displayed(), account: c().draftAccount }),
    goHome: () => dispatch({ type: "home", displayed: displayed() }),
    openOwnership: () => dispatch({ type: "openOwnership" }),
    showMyPosts: (itemId) => dispatch({ type: "showMyPosts", itemId: itemId ?? null }),
    openAi: (agents) => dispatch({ type: "openAi", agents }),

    openItem: (itemId, focusReply) =>
      dispatch({ type: "openItem", itemId, focusReply: focusReply === true, account: c().draftAccount }),
    closeItem: () => dispatch({ type: "closeItem" }),
    // Settings opened anew opens on its first section.
    openOverlay: (overlay) =>
      c().navigate(overlay === "settings" ? { overlay, settingsOpenOn: "profile" } : { overlay }),
    closeOverlay: () => c().navigate({ overlay: "none" }),
    notice: (text) => c().setNotice(text),
    dismissNotice: () => c().setNotice(null),
    changeAccount: (change) => changeAccount(change),
    dismissLinkNotice: () => {
      const now = c();
      if (now.linkUnavailable) now.setLinkUnavailable(false);
      if (now.reviewUnavailable) now.setReviewUnavailable(false);
    },
    keepSettingsOpen: (section) => keepSettingsOpen(c().store, section),
    startTalk: (kind, text) => {
      c().setTalkId(null);
      c().navigate((nav) => ({
        ...showPlace(kind === "talk" ? "talks" : "brainstorm", { talkStart: { kind, text } })(nav),
        scrollReset: nav.scrollReset + 1,
      }));
    },
    // Each state is on screen before the next step begins: the cover shows before the save.
    installUpdate: () => installUpdate(c(), (next) => flushSync(() => c().setUpdate(next))),
    restartApp: () => c().deps.platform.relaunchApp(),
    // ---- action modules (one line each) ----
    items: ref.current.session
      ? createItemActions({
          store: c().store,
          session: ref.current.session,
          apiOrigin: c().deps.api.apiBase,
          now: () => c().now,
          saveRecord: () => c().deps.persistence.save(c().store.get(), c().store.get().cursor),
          saveDraftSoon: () => saveDraftSoon(c().store.get),
          assertAttachmentsFit,
          notice: (text) => c().setNotice(text),
          openBox: () => c().navigate({ overlay: "box" }),
          closeItemPage: (itemId) => c().navigate((nav) => (nav.openItemId === itemId ? { openItemId: null } : {})),
          openItem: (itemId) => c().navigate({ openItemId: itemId }),
          ...firstRequestDeps(c),
          startJourney: (itemId) => journey.startJourney(itemId),
          rememberFirstJourney: (itemId) => journey.rememberFirstJourney(itemId),
        })
      : undefined,
    get company() {
      return companyActions(c, () => this.items ?? null);
    },
    // ---- the session's reads of one item and of its preparations (absent without a session)
    ...(session
      ? {
          openProgressItem: (itemId: string, signal?: AbortSignal) =>
            openProgressItem(c().store, session, itemId, signal),
          hasReadyPreparation: (itemId: string) =>
            cachedPreparations(session.token).some((p) => p.itemId === itemId && p.state === "ready"),
        }
      : {}),
  };
  // ---- journey (the send path starts it; the map and the talk screens drive it)
  const journey = journeyActions(c, () => bag);
  bag.journey = journey;
  return bag;
}
