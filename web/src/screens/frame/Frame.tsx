// The application frame: the sidebar of places, the top bar, the main area showing one place at a time (the
// workspace hidden rather than unmounted, People kept for its account), the item page, the overlays and notices.
import {
  memo,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  type FocusEvent,
  type ReactNode,
  type RefObject,
} from "react";
import { copy } from "../../copy";
import { pendingSlackClaim } from "../../core/session/connections";
import { Button, EmptyState, Icon, Page, Sheet, useNarrow } from "../../ui";
import {
  AvatarContext,
  dismissToast,
  SaveFeedback,
  ToastRegion,
  useCurrentToast,
  type AvatarContextValue,
} from "../../ui/frame";
import { ContextScene } from "../subjects";
import { isTalkId, requestTalkJump, type TalkSearchHit } from "../talks";
import { CallHost, useMeeting } from "../voice";
import { talksAvailable } from "./talk-access";
import { AttentionCard } from "./AttentionCard";
import { InstallCover, LinkNotices, UpdateNotice } from "./FrameStandIn";
import { displayedPlace, workspaceShown, type Place, type SearchEntry } from "./navigation";
import { EXTERNAL_WRAPUP, ITEM_PAGE, OVERLAY_TABLE, PLACE_TABLE, type PlaceRow } from "./places";
import { DesignSidebar } from "./Sidebar";
import { DesignTopbar } from "./Topbar";
import type { FrameProps, ScreenProps } from "./types";
import { DesignWorkIndex } from "./WorkIndex";
import { mentionsOf, sidebarCounts, type Mention, type SidebarCounts } from "./work";
import { useFirstPaintDone } from "../../ui/first-paint";
import { focusHome, focusIsNowhere, isShown } from "../../ui/focus-home";
import { JourneyStage } from "./journey";
import "./frame.css";

const MAIN_ID = "orvanet-main";
const WORKSPACE: readonly string[] = ["queue", "sent", "subjects"];
// These pages unmount while an item's page lies over them.
const UNDER_ITEM: readonly string[] = ["talks", "brainstorm", "notetaker"];
const RECORDING: readonly string[] = ["recording", "starting", "sending"];

// What a place receives of the frame's props; the frame's own notices, menus and badges stay out of it.
const SCREEN_KEYS: Record<keyof ScreenProps, true> = {
  store: true,
  state: true,
  session: true,
  client: true,
  draftAccount: true,
  accountKey: true,
  now: true,
  nav: true,
  flags: true,
  actions: true,
  talkId: true,
  setTalkId: true,
  externalWrapupId: true,
  setExternalWrapupId: true,
  talkSummary: true,
};
const KEYS = Object.keys(SCREEN_KEYS) as (keyof ScreenProps)[];

// The flags and the talk summary are rebuilt on every render of the controller (and a host may do so with the
// session): their fields say whether they changed.
const sameFields = (a: unknown, b: unknown, depth: number): boolean => {
  if (Object.is(a, b)) return true;
  if (
    depth === 0 ||
    typeof a !== "object" ||
    typeof b !== "object" ||
    a === null ||
    b === null ||
    Array.isArray(a) ||
    Array.isArray(b)
  )
    return false;
  const ka = Object.keys(a);
  if (ka.length !== Object.keys(b).length) return false;
  return ka.every((k) => sameFields((a as Record<string, unknown>)[k], (b as Record<string, unknown>)[k], depth - 1));
};

const DEPTH: Partial<Record<keyof ScreenProps, number>> = { flags: 2, talkSummary: 1, session: 1 };

// Opening an item or moving between places changes the navigation, which neither bar shows beyond its props.
const Topbar = memo(DesignTopbar);
const Sidebar = memo(DesignSidebar);
// Drawn again only when the list of failed operations changes.
const Attention = memo(AttentionCard);

interface PlaceSlotProps {
  row: PlaceRow | undefined;
  screen: ScreenProps;
  /** On screen; a hidden place stays mounted (and keeps its state) but sits out navigation changes. */
  shown: boolean;
}

// A hidden place renders again only for a change of what it shows (the record, the clock, the flags): moving
// between other places does not reach it, and once shown again it renders with the navigation of that moment.
const PlaceSlot = memo(
  function PlaceSlot({ row, screen }: PlaceSlotProps): ReactNode {
    return row?.render(screen) ?? null;
  },
  (a, b) =>
    a.row === b.row &&
    a.shown === b.shown &&
    KEYS.every((k) => (k === "nav" && !b.shown) || sameFields(a.screen[k], b.screen[k], DEPTH[k] ?? 0)),
);

/**
 * Whether a place hidden at the frame's first render may be built: from the first frame drawn on, or as soon as
 * it is shown. The first frame then holds only what is on screen.
 */
function useBuiltOnceDrawn(shown: boolean): boolean {
  const [drawn, setDrawn] = useState(shown);
  useEffect(() => {
    if (drawn) return;
    if (shown) {
      setDrawn(true);
      return;
    }
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setDrawn(true), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [drawn, shown]);
  return drawn || shown;
}

/**
 * The places' screen props: setters that stay the same function however the host passes them, and the flags,
 * session and talk summary of the last render while their fields are the same, so the places' own memos hold.
 */
function usePlaceScreen(props: FrameProps): ScreenProps {
  const latest = useRef(props);
  latest.current = props;
  const last = useRef<ScreenProps | null>(null);
  const setTalkId = useCallback((id: string | null) => latest.current.setTalkId(id), []);
  const setExternalWrapupId = useCallback((id: string | null) => latest.current.setExternalWrapupId(id), []);
  const out: Partial<Record<keyof ScreenProps, unknown>> = {};
  for (const k of KEYS) {
    if (!(k in props)) continue;
    const before = last.current?.[k];
    out[k] =
      DEPTH[k] !== undefined && before !== undefined && sameFields(before, props[k], DEPTH[k]) ? before : props[k];
  }
  const screen = { ...(out as ScreenProps), setTalkId, setExternalWrapupId };
  last.current = screen;
  return screen;
}

/**
 * The window's one transient notice: the controller's, or a screen's toast, the newer replacing the other. Apart
 * from the frame, so that a toast coming and going redraws only this.
 */
function TransientNotice({ notice, dismissNotice }: { notice: string | null; dismissNotice: () => void }) {
  const toast = useCurrentToast();
  const last = useRef({ notice, toast });
  useEffect(() => {
    const newNotice = notice !== null && notice !== last.current.notice;
    const newToast = toast !== null && toast !== last.current.toast;
    last.current = { notice, toast };
    if (newNotice) dismissToast();
    else if (newToast) dismissNotice();
  }, [notice, toast]); // eslint-disable-line react-hooks/exhaustive-deps
  return (
    <>
      <div className="frame-toast" role="status" aria-live="polite">
        {notice !== null ? (
          <button type="button" className="frame-notice frame-notice--transient" onClick={() => dismissNotice()}>
            {notice}
          </button>
        ) : null}
      </div>
      <ToastRegion />
    </>
  );
}

// What an item's page covers, among the frame's own children: the skip link, the notices in the window's flow,
// the top bar, and the sidebar with the place.
const COVERED = [".frame-skip", ".frame-notice", ".frame-topbar", ".frame-body", ".frame-update"];
const COVERED_CHILDREN = COVERED.map((c) => `:scope > ${c}`).join(", ");

/**
 * While an item's page lies over the frame, what it covers is inert (no focus, no input, out of the accessibility
 * tree); closing the page gives focus back to what had it in the frame before (the card that opened it), or to
 * the place's heading when that has gone. Returns the frame's focus listener that remembers it.
 */
function useCoveredFrame(
  frame: RefObject<HTMLElement | null>,
  covered: boolean,
): (event: FocusEvent<HTMLElement>) => void {
  const before = useRef<Element | null>(null);
  const was = useRef(covered);
  // Every render: a notice that appears while the page is open is covered too.
  useEffect(() => {
    for (const el of frame.current?.querySelectorAll(COVERED_CHILDREN) ?? [])
      if (el.hasAttribute("inert") !== covered) el.toggleAttribute("inert", covered);
  });
  useEffect(() => {
    const uncovered = was.current && !covered;
    was.current = covered;
    if (!uncovered || !focusIsNowhere(document)) return;
    const back = before.current;
    if (back instanceof HTMLElement && isShown(back)) back.focus();
    else focusHome(document);
  }, [covered]);
  return useCallback(
    (event: FocusEvent<HTMLElement>) => {
      // Layers drawn in portals report their focus here too: only the frame's own covered parts count.
      const at = event.target;
      if (frame.current?.contains(at) && at.closest(COVERED.join(", ")) !== null) before.current = at;
    },
    [frame],
  );
}

const NO_COUNTS: SidebarCounts = { queueCount: 0, queueNew: 0, sentCount: 0, sentNew: 0 };
const NO_MENTIONS: Mention[] = [];

export function Frame(props: FrameProps) {
  const { nav, actions, notice, update, session, state, flags } = props;
  const frame = useRef<HTMLDivElement>(null);
  const area = useRef<HTMLElement>(null);
  const narrow = useNarrow();
  const installing = update.status === "installing";
  // Nothing beneath the cover takes input while an update installs.
  useEffect(() => {
    if (frame.current) frame.current.inert = installing;
  }, [installing]);
  // resetWorkspaceScroll: on the next frame, once the new place is laid out.
  useEffect(() => {
    if (nav.scrollReset === 0) return;
    const id = requestAnimationFrame(() => area.current?.scrollTo?.({ top: 0 }));
    return () => cancelAnimationFrame(id);
  }, [nav.scrollReset]);
  // A drawer is only for narrow windows: widening closes it.
  useEffect(() => {
    if (!narrow && nav.mobileMenuOpen) actions.navigate({ mobileMenuOpen: false });
  }, [narrow, nav.mobileMenuOpen, actions]);

  const screen: ScreenProps = props;
  // Every avatar in the frame: this device's own pictures, else the service's through the avatar cache.
  const photos = state.profilePhotos;
  const { client } = props;
  const avatars = useMemo<AvatarContextValue>(
    () => ({
      profilePhotos: photos,
      session: client ? { ...client.account, loadPicture: client.profileImage } : null,
    }),
    [photos, client],
  );
  const placeScreen = usePlaceScreen(props);
  const { phase } = useMeeting();
  const reach = flags.talkReach;
  const anyTalks = talksAvailable(reach) && client !== null;
  const searchTalks = anyTalks && client ? client.searchTalks : undefined;
  const talkList = props.talkSummary?.list;
  const onTalkHit = useCallback(
    (hit: TalkSearchHit) => {
      // The hit comes from a service: only a well-formed talk id is selected.
      if (!isTalkId(hit.talkId)) return;
      if (hit.seq !== null) requestTalkJump(hit.talkId, hit.seq);
      props.setTalkId(hit.talkId);
      const kind = talkList?.find((t) => t.id === hit.talkId)?.kind ?? hit.kind;
      actions.dispatch({ type: "talkHit", kind });
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [actions, talkList, props.setTalkId],
  );
  // What the top bar and the sidebar count over the whole record follows once the first screen is painted.
  const painted = useFirstPaintDone();
  const mentions = useMemo(
    () => (painted ? mentionsOf(state) : NO_MENTIONS),
    [painted, state.events, state.items, state.people, state.meId, state.mentionReadIds],
  ); // eslint-disable-line react-hooks/exhaustive-deps
  const { accountKey, store } = props;
  const openMention = useCallback(
    (mention: Mention) => {
      if (accountKey && mention.unread) {
        store.set((s) => ({
          mentionReadIds: {
            ...(s.mentionReadIds ?? {}),
            [accountKey]: [...(s.mentionReadIds?.[accountKey] ?? []), mention.eventId],
          },
        }));
      }
      actions.openItem(mention.itemId);
    },
    [accountKey, store, actions],
  );
  // The bars' buttons, the same functions for as long as the actions are.
  const bar = useMemo(
    () => ({
      onMobileMenu: () => actions.navigate({ mobileMenuOpen: true }),
      onSelect: (entry: SearchEntry, query: string) => actions.dispatch({ type: "searchEntry", entry, query }),
      onSearch: (text: string) => actions.dispatch({ type: "search", text }),
      onAskAi: () => actions.openAi(false),
      onSettings: () => actions.openOverlay("settings"),
      onHelp: () => actions.openOverlay("shortcuts"),
      onWrite: () => actions.openOverlay("box"),
    }),
    [actions],
  );
  // The counts walk the whole record: they follow once the first screen is painted, and again only when what they
  // count changes.
  const counts = useMemo(
    () => (painted ? sidebarCounts(state, props.now) : NO_COUNTS),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [
      painted,
      state.items,
      state.events,
      state.pending,
      state.people,
      state.meId,
      state.personalPins,
      state.personalOrder,
      state.hiddenItemIds,
      state.queueSort,
      state.timezone,
      state.conversationSeen,
      props.now,
    ],
  );
  const workView = props.accountKey ? state.workView?.[props.accountKey] : undefined;
  const shown = displayedPlace(nav, workView);
  const searching = nav.designQuery !== null;
  const member = session !== null && !flags.collaborator;
  const overlay = OVERLAY_TABLE.find((row) => row.id === nav.overlay);
  const place = nav.designNav;
  const workspace = workspaceShown(nav);
  const subjectsShown = workspace && nav.workspaceView === "subjects";
  const subjectsBuilt = useBuiltOnceDrawn(subjectsShown);
  const peopleMounted = member && (nav.peoplePageAccount === props.draftAccount || place === "people");
  const peopleShown = place === "people" && !searching && member;
  const other =
    !searching &&
    !WORKSPACE.includes(place) &&
    place !== "people" &&
    place !== "archive" &&
    !(UNDER_ITEM.includes(place) && nav.openItemId !== null);
  const otherRow = other ? PLACE_TABLE.find((row) => row.id === place) : undefined;
  // A workspace waiting in Slack: administrators, anywhere but Connections itself; the click only shows Connections.
  const claim = useMemo(
    () =>
      flags.isAdmin && !flags.collaborator && session !== null && place !== "connections" ? pendingSlackClaim() : null,
    [flags.isAdmin, flags.collaborator, session, place, props.now], // eslint-disable-line react-hooks/exhaustive-deps
  );
  const context = nav.contextItemId;
  const items = actions.items;
  const entries = useMemo(() => items?.attention() ?? [], [items, state.pending, state.items]);
  const attention =
    items && entries.length > 0 ? (
      <Attention
        entries={entries}
        onRetry={items.retryOperation}
        onReview={items.reviewOperation}
        onDiscard={items.discardOperation}
      />
    ) : null;
  // An item's page lies over the frame: it shows the section under its own header instead.
  const itemPage = nav.openItemId !== null ? ITEM_PAGE(screen, nav.openItemId, attention) : null;
  const row = (id: Place) => PLACE_TABLE.find((r) => r.id === id);
  const onFocusInFrame = useCoveredFrame(frame, itemPage !== null);

  const menuOpen = nav.mobileMenuOpen;
  const choose = useCallback(
    (next: Place) => {
      actions.showPlace(next);
      if (menuOpen) actions.navigate({ mobileMenuOpen: false });
    },
    [actions, menuOpen],
  );
  const guestTalk = flags.collaborator && flags.talkAccess;
  const guestTalks = useMemo(
    () => (guestTalk ? { talks: reach.talk, brainstorm: reach.brainstorm } : null),
    [guestTalk, reach.talk, reach.brainstorm],
  );
  const sidebar = (
    <Sidebar
      notetaker={flags.notetakerOn}
      recording={RECORDING.includes(phase)}
      talksEnabled={flags.talks}
      guestTalks={guestTalks}
      talkCount={props.talkBadges?.talks ?? 0}
      brainstormCount={props.talkBadges?.brainstorm ?? 0}
      reviewCount={flags.reviewCount}
      company={null}
      onHelp={bar.onHelp}
      onSettings={bar.onSettings}
      accountKey={props.accountKey}
      canManagePeople={member}
      canManageConnections={member}
      active={shown}
      onNav={choose}
      {...counts}
    />
  );

  return (
    <AvatarContext.Provider value={avatars}>
      <div
        ref={frame}
        className="frame"
        onFocus={onFocusInFrame}
        data-overlay={nav.overlay}
        data-item={nav.openItemId ?? ""}
        data-scrolled={nav.scrolled && workspace && nav.workspaceView === "queue" ? "" : undefined}
      >
        <a
          className="frame-skip"
          href={`#${MAIN_ID}`}
          onClick={(event) => {
            event.preventDefault();
            focusHome(document);
          }}
        >
          {copy.frame.skipToContent}
        </a>
        <LinkNotices {...props} />
        <SaveFeedback account={props.draftAccount} />
        {/* ---- company menu (sign-in) ---- */}
        {props.companyMenu ?? null}
        <Topbar
          state={state}
          narrow={narrow}
          onMobileMenu={bar.onMobileMenu}
          company={null}
          resetKey={nav.searchReset}
          onSelect={bar.onSelect}
          onSearch={bar.onSearch}
          onAskAi={bar.onAskAi}
          onSettings={bar.onSettings}
          onHelp={bar.onHelp}
          onWrite={bar.onWrite}
          onHome={actions.goHome}
          searchTalks={searchTalks}
          onTalkHit={onTalkHit}
          mentions={mentions}
          onMentionOpen={openMention}
          status={session ? copy.shell.frameSignedIn : copy.shell.frameSignedOut}
        />
        {!session && props.signInError ? (
          <p className="frame-notice" role="alert">
            {props.signInError}
          </p>
        ) : null}
        <div className="frame-body">
          {narrow ? null : (
            <nav className="frame-sidebar-inline" aria-label={copy.frame.places}>
              {sidebar}
            </nav>
          )}
          <main
            ref={area}
            id={MAIN_ID}
            tabIndex={-1}
            className="frame-place"
            aria-label={
              searching
                ? copy.frame.searchResults
                : (row(place as Place)?.label() ?? copy.frame[shown as Place] ?? copy.frame.queue)
            }
            data-place={place}
          >
            {/* ---- offline line: mounted always, so that going offline is announced ---- */}
            <div className="frame-offline" role="status">
              {flags.steadyOffline && session ? (
                <>
                  <Icon name="warning" size={16} />
                  <span>{copy.shell.offlineWorking}</span>
                </>
              ) : null}
            </div>
            {/* ---- operations needing attention ---- */}
            {attention && itemPage === null ? <div className="frame-attention">{attention}</div> : null}
            {searching || place === "archive" ? (
              <DesignWorkIndex
                state={state}
                mode={searching ? "search" : "archive"}
                query={nav.designQuery}
                selectedPerson={nav.searchPerson}
                now={props.now}
                onOpen={actions.openItem}
                onRestore={(itemId) =>
                  actions.items ? actions.items.setDesignHidden(itemId, false) : Promise.resolve()
                }
                onSubject={(areaId) =>
                  actions.dispatch({ type: "searchEntry", entry: { kind: "subject", id: areaId }, query: "" })
                }
              />
            ) : null}
            {claim ? (
              <div className="frame-claim" role="status">
                <Icon name="external" size={16} />
                <span className="frame-claim__text">
                  {copy.shell.slackClaimStart}
                  <strong>“{claim.team}”</strong>
                  {copy.shell.slackClaimEnd}
                </span>
                <Button size="sm" variant="primary" onClick={() => actions.showPlace("connections")}>
                  {copy.shell.openConnections}
                </Button>
              </div>
            ) : null}
            {otherRow ? (
              otherRow.render(screen)
            ) : other ? (
              <Page title={copy.frame[place as Place] ?? copy.frame.queue}>
                <EmptyState icon={<Icon name="info" size={24} />} title={copy.frame.nothingHere} />
              </Page>
            ) : null}
            {peopleMounted ? (
              <div className="frame-people" hidden={!peopleShown}>
                <PlaceSlot row={row("people")} screen={placeScreen} shown={peopleShown} />
              </div>
            ) : null}
            <div className="frame-workspace" hidden={!workspace}>
              <div className="frame-workspace__half" hidden={nav.workspaceView !== "queue"}>
                <PlaceSlot row={row("queue")} screen={placeScreen} shown={workspace && nav.workspaceView === "queue"} />
              </div>
              <div className="frame-workspace__half" hidden={nav.workspaceView !== "subjects"}>
                {subjectsBuilt ? <PlaceSlot row={row("subjects")} screen={placeScreen} shown={subjectsShown} /> : null}
              </div>
            </div>
          </main>
        </div>
        {/* ---- outside wrap-up ---- */}
        {EXTERNAL_WRAPUP(screen)}
        {/* ---- routing stage (journey) ---- */}
        <JourneyStage {...screen} />
        {anyTalks && client ? (
          <CallHost
            token={client.token}
            people={state.people}
            viewingTalkId={place === "talks" || place === "brainstorm" ? props.talkId : null}
            onOpenTalk={(talkId) => onTalkHit({ talkId, seq: null, kind: "talk", text: "" })}
            onOpenReview={(id) => props.setExternalWrapupId(id)}
            onChanged={() => props.talkSummary?.refresh()}
          />
        ) : null}
        {itemPage}
        {context !== null && session ? (
          <ContextScene
            key={`${props.draftAccount}:${context}`}
            store={props.store}
            itemId={context}
            now={props.now}
            onChooseSubject={(areaId) => {
              const item = props.store.visible().items.find((i) => i.id === context);
              if (!item || !actions.items) return Promise.reject(new Error(copy.shell.requestGone));
              return actions.items.chooseItemSubject(item, areaId);
            }}
            onClose={() => actions.dispatch({ type: "context", itemId: null })}
          />
        ) : null}
        <UpdateNotice update={update} actions={actions} />
        <TransientNotice notice={notice} dismissNotice={actions.dismissNotice} />
        {overlay ? overlay.render(screen) : null}
      </div>
      {narrow ? (
        <Sheet
          open={nav.mobileMenuOpen}
          onOpenChange={(open) => actions.navigate({ mobileMenuOpen: open })}
          title={copy.frame.places}
          titleHidden
          side="left"
          size="sm"
        >
          <nav aria-label={copy.frame.places}>{sidebar}</nav>
        </Sheet>
      ) : null}
      {installing ? <InstallCover /> : null}
    </AvatarContext.Provider>
  );
}
