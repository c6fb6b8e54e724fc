// The controller's own state: what belongs to no single screen, read once where the session and the address say
// so, and the values derived from it. Every effect hook takes the one `Controller` this builds per render.
import { useCallback, useEffect, useMemo, useRef, useState, type MutableRefObject } from "react";
import type { FocusHours } from "@orvanet/shared";
import { canStartTalks } from "../core/api/talks";
import { sessionClient, type Providers, type Session, type SessionClient } from "../core/api";
import type { SignIn } from "../core/session";
import { useStore, type State, type Store } from "../core/state";
import type { AppDeps, SyncEngine } from "./deps";
import { rememberedUpdate } from "./host/update-memory";
import type { UpdateState } from "./host/updates";
import { pendingItemLink, type ItemLink } from "./links/item-link";
import { pendingReviewLink, type ReviewLink } from "./links/review-link";
import { pendingTake } from "./links/take";
import { initialTalkLinks, SLACK_WRAPUP_KEY, type TalkLinks } from "./links/talk-links";
import {
  initialNav,
  keepSettingsOpen,
  useNavigation,
  withKeptSettings,
  type Navigate,
  type NavState,
} from "./navigation";
import { restoredPlace, type SavedPlace } from "./links/saved-place";
import { accountKey, draftAccountKey } from "../core/records/accounts";

export type AiPause = "day" | "month" | "platform";
export type Setter<T> = (next: T | ((current: T) => T)) => void;

export interface Controller {
  deps: AppDeps;
  store: Store;
  state: State;
  session: Session | null;
  /** The service's calls bound to the session, made once with it; null without a session. */
  client: SessionClient | null;
  /** API origin, company id and person id joined by colons; "" without a session. */
  draftAccount: string;
  /** Company id and person id joined by a colon; null without a session. */
  linkAccount: string | null;
  collaborator: boolean;
  isAdmin: boolean;
  talkAccess: boolean;
  talks: boolean;
  notetakerOn: boolean;
  severalCompanies: boolean;
  toCompany: string | undefined;
  heldSignIns: readonly SignIn[];
  cameByLink: boolean;

  connected: boolean | null;
  setConnected: Setter<boolean | null>;
  providers: Providers["oauth"];
  setProviders: Setter<Providers["oauth"]>;
  emailAvailable: boolean;
  setEmailAvailable: Setter<boolean>;
  now: string;
  setNow: Setter<string>;
  update: UpdateState;
  setUpdate: Setter<UpdateState>;
  notice: string | null;
  /** Raised by every notice shown, so that a repeated text restarts its 8 s. */
  noticeSerial: number;
  /** Shows the one transient notice (8 s); null clears it. */
  setNotice: (text: string | null) => void;
  loadError: string | null;
  setLoadError: Setter<string | null>;
  steadyOffline: boolean;
  setSteadyOffline: Setter<boolean>;
  focusHours: FocusHours | null;
  setFocusHours: Setter<FocusHours | null>;
  desktopSignInError: string | null;
  setDesktopSignInError: Setter<string | null>;
  talkId: string | null;
  setTalkId: Setter<string | null>;
  /** The talk a link named, until it has been on screen. */
  linkedTalkId: MutableRefObject<string | null>;
  externalWrapupId: string | null;
  setExternalWrapupId: (id: string | null) => void;
  deepLink: ItemLink | null;
  setDeepLink: Setter<ItemLink | null>;
  reviewLink: ReviewLink | null;
  setReviewLink: Setter<ReviewLink | null>;
  linkUnavailable: boolean;
  setLinkUnavailable: Setter<boolean>;
  reviewUnavailable: boolean;
  setReviewUnavailable: Setter<boolean>;
  aiPause: AiPause | null;
  setAiPause: Setter<AiPause | null>;

  nav: NavState;
  navigate: Navigate;
  /** The place saved in this tab for this person, read once at mount. */
  savedPlace: SavedPlace | null;
  syncRef: MutableRefObject<SyncEngine | null>;
}

function isoNow(deps: AppDeps): string {
  return new Date(deps.clock.now()).toISOString();
}

// Read once per mount: the address and storage of the page that mounted it.
function readOnce<T>(read: () => T): () => T {
  let done = false;
  let value: T;
  return () => {
    if (!done) {
      value = read();
      done = true;
    }
    return value;
  };
}

export function useController(deps: AppDeps, store: Store): Controller {
  const [session] = useState(() => deps.api.loadSession());
  const [client] = useState(() => (session ? sessionClient(session) : null));
  const [heldSignIns] = useState(() => deps.api.signIns());
  const state = useStore(store, (view) => view);

  const draftAccount = session ? draftAccountKey(deps.api.apiBase, session.companyId, session.personId) : "";
  const linkAccount = session ? accountKey(session.companyId, session.personId) : null;
  const me = session
    ? state.people.find((p) => p.id === session.personId && p.companyId === session.companyId)
    : undefined;
  const collaborator = me?.membershipKind === "collaborator";
  const isAdmin = me?.isAdmin === true && !collaborator;
  // Talks count only where one can start: this build reaches no talk service (see `canStartTalks`).
  const talkAccess = session !== null && (deps.talks ?? canStartTalks());
  const talks = talkAccess && !collaborator;
  const notetakerOn = talks && state.dictation === true;
  const severalCompanies = session !== null && heldSignIns.length > 1;
  const toCompany = severalCompanies ? (state.companyName ?? undefined) : undefined;

  const [first] = useState(() =>
    readOnce(() => {
      const local = deps.storage.local();
      const saved = restoredPlace(deps.storage.session(), session);
      const links: TalkLinks = initialTalkLinks(deps.location.href(), deps.storage.session(), saved);
      let deepLink: ItemLink | null = null;
      let reviewLink: ReviewLink | null = null;
      if (local) {
        try {
          deepLink = pendingItemLink(deps.api.apiBase, linkAccount, local, deps.clock.now());
        } catch {
          deepLink = null;
        }
        try {
          reviewLink = session
            ? pendingReviewLink(deps.api.apiBase, linkAccount, session.companyId, local, deps.clock.now())
            : null;
        } catch {
          reviewLink = null;
        }
      }
      const cameByLink = links.fromAddress || links.fromStorage || pendingTake() !== null;
      return { saved, links, deepLink, reviewLink, cameByLink };
    }),
  );
  const once = first();

  const [connected, setConnected] = useState<boolean | null>(null);
  const [providers, setProviders] = useState<Providers["oauth"]>([]);
  const [emailAvailable, setEmailAvailable] = useState(true);
  const [now, setNow] = useState(() => isoNow(deps));
  const [update, setUpdate] = useState<UpdateState>(rememberedUpdate);
  const [notice, setNoticeState] = useState<{ text: string; serial: number } | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [steadyOffline, setSteadyOffline] = useState(false);
  const [focusHours, setFocusHours] = useState<FocusHours | null>(null);
  const [desktopSignInError, setDesktopSignInError] = useState<string | null>(null);
  const [talkId, setTalkId] = useState<string | null>(once.links.talkId);
  const linkedTalkId = useRef<string | null>(once.links.talkId);
  const [externalWrapupId, setWrapupState] = useState<string | null>(once.links.wrapupId);
  const [deepLink, setDeepLink] = useState<ItemLink | null>(once.deepLink);
  const [reviewLink, setReviewLink] = useState<ReviewLink | null>(once.reviewLink);
  const [linkUnavailable, setLinkUnavailable] = useState(false);
  const [reviewUnavailable, setReviewUnavailable] = useState(false);
  const [aiPause, setAiPause] = useState<AiPause | null>(null);
  const [nav, navigate] = useNavigation(() => withKeptSettings(store, initialNav(once.saved?.nav ?? "queue")));
  // Settings kept open across the redraw is on screen again: a later mount starts as usual.
  useEffect(() => keepSettingsOpen(store, null), [store]);
  const syncRef = useRef<SyncEngine | null>(null);

  // A new text restarts the 8 s even when it repeats the one shown.
  const serial = useRef(0);
  const setNotice = useCallback((text: string | null) => {
    setNoticeState(text === null ? null : { text, serial: ++serial.current });
  }, []);

  const setExternalWrapupId = useCallback(
    (next: string | null) => {
      setWrapupState(next);
      const storage = deps.storage.session();
      try {
        if (next === null) storage?.removeItem(SLACK_WRAPUP_KEY);
        else storage?.setItem(SLACK_WRAPUP_KEY, next);
      } catch {
        // This tab simply forgets it on reload.
      }
    },
    [deps],
  );

  return useMemo<Controller>(
    () => ({
      deps,
      store,
      state,
      session,
      client,
      draftAccount,
      linkAccount,
      collaborator,
      isAdmin,
      talkAccess,
      talks,
      notetakerOn,
      severalCompanies,
      toCompany,
      heldSignIns,
      cameByLink: once.cameByLink,
      connected,
      setConnected,
      providers,
      setProviders,
      emailAvailable,
      setEmailAvailable,
      now,
      setNow,
      update,
      setUpdate,
      notice: notice?.text ?? null,
      noticeSerial: notice?.serial ?? 0,
      setNotice,
      loadError,
      setLoadError,
      steadyOffline,
      setSteadyOffline,
      focusHours,
      setFocusHours,
      desktopSignInError,
      setDesktopSignInError,
      talkId,
      setTalkId,
      linkedTalkId,
      externalWrapupId,
      setExternalWrapupId,
      deepLink,
      setDeepLink,
      reviewLink,
      setReviewLink,
      linkUnavailable,
      setLinkUnavailable,
      reviewUnavailable,
      setReviewUnavailable,
      aiPause,
      setAiPause,
      nav,
      navigate,
      savedPlace: once.saved,
      syncRef,
    }),
    // Everything that changes identity between renders.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [
      state,
      connected,
      providers,
      emailAvailable,
      now,
      update,
      notice,
      loadError,
      steadyOffline,
      focusHours,
      desktopSignInError,
      talkId,
      externalWrapupId,
      deepLink,
      reviewLink,
      linkUnavailable,
      reviewUnavailable,
      aiPause,
      nav,
    ],
  );
}
