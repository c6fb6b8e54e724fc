// Where the person is: the place, the overlay, the open item and the rest of the frame's navigation state, and
// the pure moves on it. The controller holds the state; the frame renders it.

import type { SettingsSection } from "../settings";

export const PLACES = [
  "queue",
  "sent",
  "talks",
  "brainstorm",
  "notetaker",
  "subjects",
  "people",
  "archive",
  "connections",
  "progress",
] as const;

export type Place = (typeof PLACES)[number];
/** Places that only old links and saved places still name. */
export type OldPlace = "review" | "ai";
export type Overlay = "none" | "box" | "settings" | "shortcuts" | "ask";

export function isPlace(value: unknown): value is Place {
  return typeof value === "string" && (PLACES as readonly string[]).includes(value);
}

export interface NavState {
  overlay: Overlay;
  designNav: Place | OldPlace;
  workspaceView: "queue" | "subjects";
  designQuery: string | null;
  searchPerson: string | null;
  searchReset: number;
  openItemId: string | null;
  subjectsEditing: boolean;
  peoplePageAccount: string | null;
  peopleInviteOpen: boolean;
  companySetupOpen: boolean;
  companyMenuOpen: boolean;
  mobileMenuOpen: boolean;
  /** The review list at the top of My queue was asked for (a review link). */
  reviewsShown: number;
  talkStart: { kind: "talk" | "brainstorm"; text: string } | null;
  /** The AI agents section of Connections was asked for. */
  aiAgents: boolean;
  peopleTab: "people";
  /** The sent list should reveal this item; the token makes each request new. */
  postsTarget: { itemId: string | null; token: number } | null;
  /** A subject (and item) the map should show; the token makes each request new. */
  recordTarget: { subjectId: string; itemId: string | null; token: number } | null;
  /** Raised whenever the main area should scroll to its top on the next frame. */
  scrollReset: number;
  /** Open the item with the reply field focused, for this draft account only. */
  replyNavigation: { itemId: string; account: string } | null;
  /** The item shown on the Subjects pane. */
  inspectedItemId: string | null;
  /** The item shown in its subject's context. */
  contextItemId: string | null;
  /** The snooze sheet and the "Not mine" sheet over the item page, for that item. */
  designSnoozing: string | null;
  notMineItemId: string | null;
  /** The preparation to show in the review list. */
  preparationTarget: { account: string; itemId: string } | null;
  /** The section Settings opens on. */
  settingsOpenOn: SettingsSection;
  /** The main area is scrolled away from its top. */
  scrolled: boolean;
}

export type NavPatch = Partial<NavState> | ((nav: NavState) => Partial<NavState>);
export type Navigate = (patch: NavPatch) => void;

export function initialNav(place: Place | OldPlace = "queue"): NavState {
  return {
    overlay: "none",
    designNav: place,
    workspaceView: place === "queue" || place === "sent" ? "queue" : "subjects",
    designQuery: null,
    searchPerson: null,
    searchReset: 0,
    openItemId: null,
    subjectsEditing: false,
    peoplePageAccount: null,
    peopleInviteOpen: false,
    companySetupOpen: false,
    companyMenuOpen: false,
    mobileMenuOpen: false,
    reviewsShown: 0,
    talkStart: null,
    aiAgents: false,
    peopleTab: "people",
    postsTarget: null,
    recordTarget: null,
    scrollReset: 0,
    replyNavigation: null,
    inspectedItemId: null,
    contextItemId: null,
    designSnoozing: null,
    notMineItemId: null,
    preparationTarget: null,
    settingsOpenOn: "profile",
    scrolled: false,
  };
}

/** Clears the search (and resets the field), as every move to another place does. */
export const clearSearch = (nav: NavState): Partial<NavState> => ({
  designQuery: null,
  searchPerson: null,
  searchReset: nav.searchReset + 1,
});

/** Shows a place with nothing over it: no overlay, no open item, no search. */
export const showPlace =
  (place: Place, extra: Partial<NavState> = {}) =>
  (nav: NavState): Partial<NavState> => ({
    ...clearSearch(nav),
    overlay: "none",
    openItemId: null,
    designNav: place,
    workspaceView: place === "queue" || place === "sent" ? "queue" : "subjects",
    ...extra,
  });

const WORK_PLACES: readonly string[] = ["queue", "sent"];

/** The place shown: My queue and the sent list follow this account's stored work view, every other as chosen. */
export function displayedPlace(nav: Pick<NavState, "designNav">, workView: string | undefined): Place | OldPlace {
  if (!WORK_PLACES.includes(nav.designNav)) return nav.designNav;
  return workView === "posts" ? "sent" : "queue";
}

/** Whether the workspace (My queue, the sent list, the Subjects pane) is the main area's content. */
export function workspaceShown(nav: Pick<NavState, "designNav" | "designQuery">): boolean {
  return (
    nav.designQuery === null && (nav.designNav === "queue" || nav.designNav === "sent" || nav.designNav === "subjects")
  );
}

export interface SearchEntry {
  kind: "person" | "subject" | "post" | "other";
  id: string;
}

export type NavEvent =
  /** A place chosen in the sidebar; `displayed` is the place on screen, `account` the draft account. */
  | { type: "choose"; place: Place | OldPlace; displayed: Place | OldPlace; account: string }
  /** The top bar's home button. */
  | { type: "home"; displayed: Place | OldPlace }
  /** The top bar's search text. */
  | { type: "search"; text: string }
  /** An entry chosen from the search results. */
  | { type: "searchEntry"; entry: SearchEntry; query: string }
  /** The place named by an old link or an old saved place. */
  | { type: "oldPlace" }
  | { type: "showMyPosts"; itemId?: string | null }
  | { type: "openOwnership" }
  | { type: "openAi"; agents: boolean }
  /** The restored place once the account is known: its half of the workspace, People for this account. */
  | { type: "restored"; account: string }
  /** An item's page; with `focusReply` the reply field takes the focus, for this draft account. */
  | { type: "openItem"; itemId: string; focusReply?: boolean; account: string }
  /** Back from the item page: its sheets go with it. */
  | { type: "closeItem" }
  /** The item page's sheets, for that item (null closes). */
  | { type: "snoozeSheet"; itemId: string | null }
  | { type: "notMineSheet"; itemId: string | null }
  /** The item in its subject's context (null closes). */
  | { type: "context"; itemId: string | null }
  /** The queue asks for the item on the map. */
  | { type: "inspect"; itemId: string | null }
  /** The item's record: `subjectId` is its subject when this person sees it. */
  | { type: "viewRecord"; itemId: string; subjectId: string | null }
  /** A preparation reviewed from the item page: remembered for this account, shown on My queue. */
  | { type: "reviewPreparation"; itemId: string; account: string }
  /** The item page's ways elsewhere. */
  | { type: "addPeople"; account: string }
  | { type: "manageOwners" }
  | { type: "openSubject"; itemId: string; subjectId: string }
  | { type: "connections" }
  | { type: "scrolled"; scrolled: boolean }
  /** A talk found by the search: its page, of its kind, with nothing over it. */
  | { type: "talkHit"; kind: "talk" | "brainstorm" };

const closed = { overlay: "none" } as const;
const noItem = { openItemId: null, designSnoozing: null, notMineItemId: null } as const;
const target = (nav: NavState, subjectId: string, itemId: string | null) => ({
  recordTarget: { subjectId, itemId, token: (nav.recordTarget?.token ?? 0) + 1 },
});

/** The navigation state after one event of the frame's controls. */
export function navReducer(nav: NavState, event: NavEvent): NavState {
  const next = (change: Partial<NavState>): NavState => ({ ...nav, ...change });
  switch (event.type) {
    case "choose": {
      const place = event.place;
      const base: Partial<NavState> = {
        designNav: place,
        ...clearSearch(nav),
        openItemId: null,
        ...(place !== event.displayed ? { scrollReset: nav.scrollReset + 1 } : {}),
      };
      if (place === "ai") return next({ ...base, ...closed, aiAgents: false });
      if (place === "review") return next({ ...base, ...closed });
      if (place === "connections") return next({ ...base, ...closed, companySetupOpen: false });
      if (place === "people") {
        return next({
          ...base,
          ...closed,
          peoplePageAccount: event.account,
          companySetupOpen: false,
          peopleInviteOpen: false,
          peopleTab: "people",
        });
      }
      if (place === "queue" || place === "sent") return next({ ...base, workspaceView: "queue" });
      return next({ ...base, workspaceView: "subjects" });
    }
    case "home":
      return next({
        ...closed,
        designNav: "queue",
        ...clearSearch(nav),
        openItemId: null,
        workspaceView: "queue",
        ...(event.displayed !== "queue" ? { scrollReset: nav.scrollReset + 1 } : {}),
      });
    case "search": {
      const query = event.text === "" ? null : event.text;
      const half = query !== null || !WORK_PLACES.includes(nav.designNav) ? "subjects" : "queue";
      return next({ searchPerson: null, openItemId: null, designQuery: query, workspaceView: half });
    }
    case "searchEntry": {
      const { entry } = event;
      const searchPerson = entry.kind === "person" ? entry.id : null;
      if (entry.kind === "subject") {
        return next({
          searchPerson,
          designNav: "subjects",
          workspaceView: "subjects",
          designQuery: null,
          openItemId: null,
          ...target(nav, entry.id, null),
          scrollReset: nav.scrollReset + 1,
        });
      }
      return next({
        searchPerson,
        designQuery: event.query === "" ? null : event.query,
        workspaceView: "subjects",
        ...(entry.kind === "post" ? { openItemId: entry.id } : {}),
      });
    }
    case "oldPlace":
      if (nav.designNav === "review") return next({ designNav: "queue", workspaceView: "queue" });
      if (nav.designNav === "ai") {
        return nav.aiAgents
          ? next({ designNav: "connections" })
          : next({ designNav: "queue", workspaceView: "queue", overlay: "ask" });
      }
      return nav;
    case "showMyPosts":
      return next({
        ...closed,
        workspaceView: "queue",
        designNav: "sent",
        ...clearSearch(nav),
        openItemId: null,
        postsTarget: { itemId: event.itemId ?? null, token: (nav.postsTarget?.token ?? 0) + 1 },
      });
    case "openOwnership":
      return next({ workspaceView: "subjects", subjectsEditing: true });
    case "openAi":
      if (!event.agents) return next({ overlay: "ask" });
      return next({
        ...closed,
        scrollReset: nav.scrollReset + 1,
        searchPerson: null,
        aiAgents: true,
        designNav: "connections",
        designQuery: null,
        openItemId: null,
      });
    case "restored":
      if (WORK_PLACES.includes(nav.designNav)) return nav;
      return next({
        workspaceView: "subjects",
        ...(nav.designNav === "people" ? { peoplePageAccount: event.account, peopleTab: "people" as const } : {}),
      });
    case "openItem":
      return next({
        ...noItem,
        openItemId: event.itemId,
        contextItemId: null,
        replyNavigation: event.focusReply ? { itemId: event.itemId, account: event.account } : null,
      });
    case "closeItem":
      return next({ ...noItem, replyNavigation: null });
    case "snoozeSheet":
      return next({ designSnoozing: event.itemId, notMineItemId: null });
    case "notMineSheet":
      return next({ notMineItemId: event.itemId, designSnoozing: null });
    case "context":
      return next({ contextItemId: event.itemId });
    case "inspect":
      return next({ inspectedItemId: event.itemId });
    case "viewRecord":
      if (event.subjectId === null) return next({ ...noItem, openItemId: event.itemId });
      return next({
        ...noItem,
        designNav: "subjects",
        workspaceView: "subjects",
        designQuery: null,
        ...target(nav, event.subjectId, event.itemId),
      });
    case "reviewPreparation":
      return next({
        ...closed,
        ...noItem,
        ...clearSearch(nav),
        preparationTarget: { account: event.account, itemId: event.itemId },
        designNav: "review",
        workspaceView: "queue",
        scrollReset: nav.scrollReset + 1,
      });
    case "addPeople":
      return next({
        ...closed,
        ...noItem,
        ...clearSearch(nav),
        designNav: "people",
        workspaceView: "subjects",
        peoplePageAccount: event.account,
        peopleInviteOpen: true,
        peopleTab: "people",
        companySetupOpen: false,
      });
    case "manageOwners":
      return next({
        ...noItem,
        ...clearSearch(nav),
        designNav: "subjects",
        workspaceView: "subjects",
        subjectsEditing: true,
      });
    case "openSubject":
      return next({
        ...noItem,
        ...clearSearch(nav),
        designNav: "subjects",
        workspaceView: "subjects",
        subjectsEditing: false,
        ...target(nav, event.subjectId, event.itemId),
      });
    case "connections":
      return next({
        ...closed,
        ...noItem,
        ...clearSearch(nav),
        designNav: "connections",
        companySetupOpen: false,
        workspaceView: "subjects",
      });
    case "scrolled":
      return next({ scrolled: event.scrolled });
    case "talkHit":
      return next({ ...noItem, ...showPlace(event.kind === "brainstorm" ? "brainstorm" : "talks")(nav) });
  }
}

/** The work view an event stores for this account (and saves), or null when it stores none. */
export function storedWorkView(event: NavEvent): "queue" | "posts" | null {
  if (event.type === "home") return "queue";
  // The sent list only shows when the stored view says so, so revealing a sent item stores it too.
  if (event.type === "showMyPosts") return "posts";
  if (event.type === "choose" && (event.place === "queue" || event.place === "sent"))
    return event.place === "sent" ? "posts" : "queue";
  return null;
}
