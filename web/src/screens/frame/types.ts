// What the frame and every screen in it receive from the controller.
import type { ReactNode } from "react";
import type { FocusHours } from "@orvanet/shared";
import type { ItemActions } from "../../core/actions";
import type { CompanyActions } from "../../core/actions/company-actions";
import type { JourneyActions } from "../../core/journey";
import type { SessionAccount, SessionClient } from "../../core/api";
import type { State, Store } from "../../core/state";
import type { TalksSummary } from "../talks";
import type { TalkReach } from "./talk-access";
import type { NavEvent, NavPatch, NavState, OldPlace, Overlay, Place } from "./navigation";
import type { SettingsSection } from "../settings";

/** The update state the frame shows (the updater's own type, repeated so screens need not reach the app). */
export type FrameUpdate =
  | { status: "idle" }
  | { status: "downloading"; version: string }
  | { status: "ready"; version: string; error?: string; manual?: "package-manager" | "reinstall" }
  | { status: "installing"; version: string }
  | { status: "installed"; version: string };

export type AccountChange =
  { kind: "signout" | "add" | "create" } | { kind: "switch"; target: { companyId: string; personId: string } };

/**
 * The controller's actions, built once per page. Each action module adds one field here and one line in the
 * controller's `buildActions`; screens call them and never change the session themselves.
 */
export interface ControllerActions {
  /** Moves the navigation state (place, overlay, open item, search...). */
  navigate(patch: NavPatch): void;
  /** A place chosen in the sidebar (old places included). */
  showPlace(place: Place | OldPlace): void;
  /** One event of the frame's controls through the navigation reducer; stores the work view it names. */
  dispatch(event: NavEvent): void;
  /** The top bar's home button. */
  goHome(): void;
  /** The subjects half in owner editing. */
  openOwnership(): void;
  /** The sent list, revealing the item when given. */
  showMyPosts(itemId?: string | null): void;
  /** Connections at its AI agents section with the flag, else the Ask AI overlay. */
  openAi(agents: boolean): void;
  /** Shows the introduction again (help's action); the view adds it beside the gates. */
  showIntro?(): void;
  /** The item's page; with `focusReply` its reply field takes the focus. */
  openItem(itemId: string, focusReply?: boolean): void;
  closeItem(): void;
  openOverlay(overlay: Exclude<Overlay, "none">): void;
  closeOverlay(): void;
  /** The one transient notice (8 s). */
  notice(text: string): void;
  dismissNotice(): void;
  /** Saves, stops synchronisation and reloads into the chosen account; rejects with a readable error. */
  changeAccount(change: AccountChange): Promise<void>;
  /** "Dismiss" on the item-link and review-link notices. */
  dismissLinkNotice(): void;
  /** Settings is shown again on this section after the client is drawn anew (a language change); null forgets it. */
  keepSettingsOpen(section: SettingsSection | null): void;
  /** A talk or brainstorm started with a text: its page, with no talk selected and nothing over it. */
  startTalk(kind: "talk" | "brainstorm", text: string): void;
  installUpdate(): Promise<void>;
  restartApp(): Promise<void>;
  // ---- action modules (one field each) ----
  /** The item actions; absent without a session. */
  items?: ItemActions;
  /** Subjects, people and company settings; absent without a session. */
  company?: CompanyActions;
  /** The message journey and the talk trip on the map. */
  journey?: JourneyActions;
  /** One item fetched from the service into the record; whether it may open (absent without a session). */
  openProgressItem?(itemId: string, signal?: AbortSignal): Promise<boolean>;
  /** Whether this person's agent has a preparation of the item ready for review (absent without a session). */
  hasReadyPreparation?(itemId: string): boolean;
}

export interface FrameFlags {
  collaborator: boolean;
  isAdmin: boolean;
  /** A session exists and talks are built in. */
  talkAccess: boolean;
  /** Talk access and not a collaborator: may start talks. */
  talks: boolean;
  /** The kinds of talk this person reaches (a guest only those shared with them). */
  talkReach: TalkReach;
  notetakerOn: boolean;
  severalCompanies: boolean;
  /** The company's name when the device holds several, else absent. */
  toCompany: string | undefined;
  /** Offline for 4 s or more. */
  steadyOffline: boolean;
  /** The reachability probe: null until it answered. */
  connected: boolean | null;
  aiPause: "day" | "month" | "platform" | null;
  focusHours: FocusHours | null;
  reviewCount: number;
  /** A company's new owner, before their first Box closed: that Box offers the examples. */
  firstRequest?: boolean;
  /** The first-request example texts (none once the first request ended). */
  firstExamples?: readonly string[];
}

/** The props every place, overlay and the item page receive. */
export interface ScreenProps {
  store: Store;
  /** The visible state (access-scoped). */
  state: State;
  /** Whose session it is; null without one. */
  session: SessionAccount | null;
  /** The service's calls bound to the session; null without one. */
  client: SessionClient | null;
  /** API origin, company id and person id joined by colons: the key of drafts and per-account screens. */
  draftAccount: string;
  /** Company id and person id joined by a colon; null without a session. */
  accountKey: string | null;
  /** The controller's clock (ISO UTC), refreshed every 30 s. */
  now: string;
  nav: NavState;
  flags: FrameFlags;
  actions: ControllerActions;
  talkId: string | null;
  setTalkId(talkId: string | null): void;
  externalWrapupId: string | null;
  setExternalWrapupId(id: string | null): void;
  /** The talk list and its news for this person (empty without talks). */
  talkSummary?: TalksSummary;
}

/** The link notices of the frame: checking while an item link waits, then unavailable ones until dismissed. */
export type LinkNotice = "checking" | "unavailable" | "reviewUnavailable" | null;

export interface FrameProps extends ScreenProps {
  notice: string | null;
  linkNotice: LinkNotice;
  update: FrameUpdate;
  /** A failed desktop sign-in hand-off, shown while signed out. */
  /** The company button and its menu, on a device with several companies (built by the controller). */
  companyMenu?: ReactNode;
  signInError: string | null;
  /** The talk summary's badges for the sidebar. */
  talkBadges?: { talks: number; brainstorm: number };
}
