// Everything the controller reaches outside the page's own React tree, in one object: tests mount the controller
// with fake timers, a fake service and fake storage by passing their own.
import {
  apiBase,
  capabilities,
  getAiBudget,
  getEmailNotificationPreferences,
  getMap,
  reachable,
  signInProviders,
  tellLanguage,
} from "../core/api";
import { autosave, flushPendingSaves, hydrateOnce, save } from "../core/persist";
import type { CompanyApi } from "../core/actions/company-api";
import { startPresence } from "../core/caches/presence";
import {
  beforeDesktopSignInAdoption,
  clearPendingSignIn,
  listenDesktopSignIn,
  loadSession,
  nameCurrentSignIn,
  onOpenCompany,
  resumeSignIn,
  saveSession,
  signIns,
  watchOtherCompanies,
} from "../core/session";
import { ConnectedSync } from "../core/sync";
import type { Session } from "../core/api";
import type { Store } from "../core/state";
import { notify, onOpenBox, platform, signalFirstRender, signalReady } from "../shell/platform";
import { clearAppBadge, refreshAppBadge, startAppBadge } from "./host/app-badge";
import {
  installAvailableUpdate,
  isUpdateInstalling,
  prepareForUpdate,
  relaunchApp,
  watchForUpdates,
} from "./host/updates";

/** What the controller needs of a synchronisation engine. */
export interface SyncEngine {
  start(): void;
  stop(): void;
  tick(): void | Promise<void>;
}

export type EngineFactory = (
  store: Store,
  session: Session,
  message: (text: string) => void,
  expired: () => void,
  linkedSnapshot: ((ids: string[]) => void) | undefined,
) => SyncEngine;

export interface AppDeps {
  api: {
    apiBase: string;
    loadSession: typeof loadSession;
    saveSession: typeof saveSession;
    resumeSignIn: typeof resumeSignIn;
    signIns: typeof signIns;
    nameCurrentSignIn: typeof nameCurrentSignIn;
    reachable: typeof reachable;
    capabilities: typeof capabilities;
    signInProviders: typeof signInProviders;
    getMap: typeof getMap;
    getEmailNotificationPreferences: typeof getEmailNotificationPreferences;
    tellLanguage: typeof tellLanguage;
    getAiBudget: typeof getAiBudget;
    clearPendingSignIn: typeof clearPendingSignIn;
    beforeDesktopSignInAdoption: typeof beforeDesktopSignInAdoption;
    listenDesktopSignIn: typeof listenDesktopSignIn;
    onOpenCompany: typeof onOpenCompany;
    watchOtherCompanies: typeof watchOtherCompanies;
    startPresence: typeof startPresence;
  };
  persistence: {
    hydrateOnce: typeof hydrateOnce;
    save: typeof save;
    autosave: typeof autosave;
    flushPendingSaves: typeof flushPendingSaves;
  };
  platform: {
    isDesktop: boolean;
    signalReady: typeof signalReady;
    signalFirstRender: typeof signalFirstRender;
    onOpenBox: typeof onOpenBox;
    notify: typeof notify;
    startAppBadge: typeof startAppBadge;
    refreshAppBadge: typeof refreshAppBadge;
    clearAppBadge: typeof clearAppBadge;
    watchForUpdates: typeof watchForUpdates;
    installAvailableUpdate: typeof installAvailableUpdate;
    prepareForUpdate: typeof prepareForUpdate;
    relaunchApp: typeof relaunchApp;
    isUpdateInstalling: typeof isUpdateInstalling;
  };
  clock: {
    now: () => number;
    setTimeout: (run: () => void, ms: number) => unknown;
    clearTimeout: (handle: unknown) => void;
    setInterval: (run: () => void, ms: number) => unknown;
    clearInterval: (handle: unknown) => void;
    requestFrame: (run: () => void) => unknown;
    cancelFrame: (handle: unknown) => void;
  };
  storage: {
    local: () => Storage | null;
    session: () => Storage | null;
  };
  /** The page's address (read at mount) and the replacer that rewrites it without navigating. */
  location: {
    href: () => string;
    replace: (pathQueryFragment: string) => void;
  };
  sync: EngineFactory;
  reload: () => void;
  // ---- journey: the window's width and motion preference (absent = the page's own)
  screen?: ScreenWatch;
  // ---- talks: whether a talk can start (absent = this build's answer, `canStartTalks`)
  talks?: boolean;
  // ---- company actions: the service calls and the download writer (tests hand in fakes; absent = the real ones)
  company?: { api: CompanyApi; downloadJson: (data: unknown, filename: string) => Promise<string> };
}

/** The window as the map's animations need it: wide enough (760 px) and whether motion should be reduced. */
export interface ScreenWatch {
  wide(): boolean;
  reducedMotion(): boolean;
  /** Called whenever the width crosses 760 px; returns the unsubscribe. */
  onWidth(listener: () => void): () => void;
}

const NARROW_QUERY = "(max-width: 759.98px)";

/** The page's own window; without media queries (tests, old engines) it counts as wide with full motion. */
export function pageScreen(): ScreenWatch {
  const media = (query: string) =>
    typeof window !== "undefined" && typeof window.matchMedia === "function" ? window.matchMedia(query) : null;
  return {
    wide: () => media(NARROW_QUERY)?.matches !== true,
    reducedMotion: () => media("(prefers-reduced-motion: reduce)")?.matches === true,
    onWidth: (listener) => {
      const list = media(NARROW_QUERY);
      list?.addEventListener("change", listener);
      return () => list?.removeEventListener("change", listener);
    },
  };
}

function storageOf(pick: () => Storage): () => Storage | null {
  return () => {
    try {
      return pick();
    } catch {
      return null;
    }
  };
}

/** The real page's dependencies. */
export function appDeps(): AppDeps {
  return {
    api: {
      apiBase,
      loadSession,
      saveSession,
      resumeSignIn,
      signIns,
      nameCurrentSignIn,
      reachable,
      capabilities,
      signInProviders,
      getMap,
      getEmailNotificationPreferences,
      tellLanguage,
      getAiBudget,
      clearPendingSignIn,
      beforeDesktopSignInAdoption,
      listenDesktopSignIn,
      onOpenCompany,
      watchOtherCompanies,
      startPresence,
    },
    persistence: { hydrateOnce, save, autosave, flushPendingSaves },
    platform: {
      isDesktop: platform.isDesktop,
      signalReady,
      signalFirstRender,
      onOpenBox,
      notify,
      startAppBadge,
      refreshAppBadge,
      clearAppBadge,
      watchForUpdates,
      installAvailableUpdate,
      prepareForUpdate,
      relaunchApp,
      isUpdateInstalling,
    },
    clock: {
      now: () => Date.now(),
      setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
      clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
      setInterval: (run, ms) => globalThis.setInterval(run, ms),
      clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
      requestFrame: (run) => requestAnimationFrame(() => run()),
      cancelFrame: (handle) => cancelAnimationFrame(handle as number),
    },
    storage: {
      local: storageOf(() => window.localStorage),
      session: storageOf(() => window.sessionStorage),
    },
    location: {
      href: () => window.location.href,
      replace: (target) => window.history.replaceState(window.history.state, "", target),
    },
    sync: (store, session, message, expired, linked) => new ConnectedSync(store, session, message, expired, linked),
    reload: () => window.location.reload(),
    screen: pageScreen(),
  };
}
