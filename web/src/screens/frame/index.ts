// The frame: the boot page, the brand mark, the navigation state and the stand-in frame with its tables.
// The application loads this index as a part of its own, only for someone signed in; what it needs before that
// (the boot page, the navigation state, the talk reach) it imports from those modules, which pull in nothing else.
export { BootScreen, BrandMark, type BootFailure, type BootScreenProps } from "./BootScreen";
export {
  clearSearch,
  displayedPlace,
  initialNav,
  isPlace,
  navReducer,
  PLACES,
  showPlace,
  storedWorkView,
  workspaceShown,
} from "./navigation";
export type { Navigate, NavEvent, NavPatch, NavState, OldPlace, Overlay, Place, SearchEntry } from "./navigation";
export { FrameStandIn, InstallCover, UpdateNotice } from "./FrameStandIn";
export { Frame } from "./Frame";
export { AttentionCard, type AttentionCardProps } from "./AttentionCard";
export { DesignSidebar, type DesignSidebarProps } from "./Sidebar";
export { DesignTopbar, type DesignTopbarProps } from "./Topbar";
export { DesignWorkIndex, type DesignWorkIndexProps } from "./WorkIndex";
export { Shortcuts, type ShortcutsProps } from "./Shortcuts";
export {
  archivedItems,
  mentionsOf,
  postsMatching,
  searchWork,
  sidebarCounts,
  type Mention,
  type SearchHit,
  type SidebarCounts,
} from "./work";
export { NO_TALKS, talkReach, talksAvailable, type TalkKind, type TalkReach } from "./talk-access";
export { ITEM_PAGE, OVERLAY_TABLE, PLACE_TABLE, type OverlayRow, type PlaceRow } from "./places";
export type {
  AccountChange,
  ControllerActions,
  FrameFlags,
  FrameProps,
  FrameUpdate,
  LinkNotice,
  ScreenProps,
} from "./types";
