// Where the person is: the place, the overlay, the open item and the rest of the frame's navigation state, and
// the pure moves on it. The controller holds the state; the frame renders it.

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
