// The state record and the records defined with it.
import {
  DEFAULT_TIMEZONE,
  type Area,
  type CompanySettings,
  type Item,
  type ItemEvent,
  type Person,
  type RoutingExample,
  type Visibility,
} from "@orvanet/shared";
import type { AccountKey, ProfilePhoto } from "../records/accounts";
import type { AgentRunSummary } from "../records/agents";
import type { DueChoice, Mention, ReplyQuote } from "../records/items";
import type { NotificationPreferences } from "../records/notification-preferences";
import type { OnboardingDraft, PlacementState, SplitState } from "../records/subjects";

export { accountKey, type AccountKey } from "../records/accounts";
export type { NotificationPreferences } from "../records/notification-preferences";

export interface Reaction {
  replyEventId: string;
  personId: string;
  emoji: string;
}

export interface ReplyReceipt {
  replyEventId: string;
  deliveredAt: string | null;
  readAt: string | null;
}

export interface ReplyDelivery {
  account: AccountKey;
  ownReplyFrameVersion?: number;
  confirmedIds: string[];
  receivedIds: string[];
  readIds: string[];
  readRequests: string[];
  receipts: ReplyReceipt[];
}

export interface StoredFile {
  id: string;
  itemId: string;
  companyId: string;
  filename: string;
  contentType: string;
  base64: string;
  uploaded?: boolean;
}

export interface DraftFile {
  id?: string;
  filename: string;
  contentType: string;
  base64: string;
}

export interface ComposerDraft {
  visibility?: Visibility;
  body: string;
  urgent: boolean;
  due: DueChoice;
  files: DraftFile[];
}

export interface ReplyDraft {
  quote?: ReplyQuote | null;
  mentions?: Mention[];
  itemId: string;
  companyId: string;
  personId: string;
  body: string;
  files: DraftFile[];
}

export interface SubjectCreation {
  itemId: string;
  companyId: string;
  personId: string;
  id: string;
  name: string;
  ownerIds: string[];
  created: boolean;
}

export interface StateNotification {
  id: string;
  itemId: string;
  at: string;
  kind?: string;
}

export interface UndoRecord {
  label: string;
  itemId: string;
  restore: Item;
  expiresAt: number;
  eventIds: string[];
  learningRestore?: RoutingExample[];
  learningScope?: string;
}

export type OperationKind =
  | "create"
  | "attachment"
  | "claim"
  | "reassign"
  | "transfer_owner"
  | "done"
  | "withdraw"
  | "reply"
  | "snooze"
  | "wake"
  | "reopen"
  | "retype"
  | "change_due"
  | "set_pin"
  | "set_order"
  | "set_priority"
  | "set_reaction";

/** The kinds that only arrange this person's own view; every other kind is work on an item. */
export const PERSONAL_KINDS: ReadonlySet<OperationKind> = new Set([
  "set_pin",
  "set_order",
  "set_priority",
  "set_reaction",
]);

export interface ClarificationOption {
  label: string;
  areaId: string;
}

export interface Clarification {
  question: string;
  options: ClarificationOption[];
}

export interface PendingOp {
  id: string;
  itemId: string;
  kind: OperationKind;
  at: string;
  claimBase?: Item;
  routeAfterCreate?: string;
  localEventId?: string;
  companyId?: string;
  personId?: string;
  payload?: Record<string, unknown>;
  readyAt?: number;
  error?: string;
  localOnly?: boolean;
  acknowledged?: boolean;
  acknowledgedCursor?: number;
  clarification?: Clarification;
  /** The service turned it down (not a failure on this device): its item shows the service's copy meanwhile. */
  refused?: boolean;
  /** The service's copy of the item, handed back with its refusal. */
  serviceItem?: Item;
  /** The version of `serviceItem` the person has seen on the item page since the refusal. */
  reviewedVersion?: number;
}

/** Why an operation that could go is not sent now (the engine's view, kept in memory). */
export interface OutboxWait {
  /** The service keeps failing it: it goes again on its own at `retryAt` (device clock, ms). */
  reason: "retrying";
  retryAt: number;
}

export type RoutingMode = "deterministic" | "external" | "embedded-ai";
export type ConnectionStatus = "connecting" | "online" | "offline";
/** As stored; "grid", which older versions offered, reads as compact. */
export type QueueDensity = "list" | "compact" | "grid";
/** The densities a person can choose. */
export type ChosenDensity = Exclude<QueueDensity, "grid">;

export interface State {
  placements?: PlacementState;
  subjectSplits?: SplitState;
  agentRuns?: { account: AccountKey; runs: AgentRunSummary[] };
  replyDelivery?: ReplyDelivery;
  routingMode?: RoutingMode;
  reactions?: Reaction[];
  profilePhotos?: Record<string, string>;
  profilePhotoDraft?: ProfilePhoto | null;
  localFiles?: StoredFile[];
  replyDrafts?: Record<string, ReplyDraft>;
  routingLearning?: RoutingExample[];
  composerDrafts?: Record<string, ComposerDraft>;
  attachmentCapability?: { enabled: boolean; maxBytes: number };
  dictation?: boolean;
  aiRoutingAvailable?: boolean;
  aiMatchingPaused?: boolean;
  connectionStatus?: ConnectionStatus;
  /** While `connectionStatus` is "offline": since when (ms on the device clock) the service has not answered. */
  offlineSince?: number;
  /** Per operation id: an operation the engine set aside after failures in a row, and when it goes again. */
  outboxWaits?: Record<string, OutboxWait>;
  onboardingDrafts?: Record<string, OnboardingDraft>;
  privacyCleanupPending?: boolean;
  subjectCreations?: Record<string, SubjectCreation>;
  workView?: Record<AccountKey, "queue" | "posts">;
  queueSort?: Record<AccountKey, "priority" | "manual">;
  queueFocused?: Record<AccountKey, boolean>;
  hiddenItemIds?: Record<AccountKey, string[]>;
  queueView?: Record<string, QueueDensity>;
  conversationSeen?: Record<string, string>;
  subjectOrder?: Record<AccountKey, string[]>;
  personalOrder?: Record<AccountKey, string[]>;
  personalPins?: Record<AccountKey, string[]>;
  notificationPreferences?: NotificationPreferences;
  mentionReadIds?: Record<AccountKey, string[]>;
  notificationReceipts?: Record<AccountKey, string[]>;
  notifications?: StateNotification[];
  notificationAccount?: AccountKey;
  settings?: CompanySettings;
  companyLogoVersion?: string | null;
  companyName: string | null;
  cursor: number;
  hydrated: boolean;
  seenFirstRun: boolean;
  meId: string;
  timezone: string;
  people: Person[];
  areas: Area[];
  items: Item[];
  events: ItemEvent[];
  pending: PendingOp[];
  undo: UndoRecord | null;
}

/** A partial record laid over the current one; a field given as undefined is removed. */
export type Patch = Partial<State>;

/** The `meId` of a record that belongs to nobody yet; no service or client id can take this form. */
export const NO_PERSON = "(no person)";

export function initialState(): State {
  return {
    companyName: null,
    cursor: 0,
    hydrated: false,
    seenFirstRun: false,
    meId: NO_PERSON,
    timezone: DEFAULT_TIMEZONE,
    people: [],
    areas: [],
    items: [],
    events: [],
    pending: [],
    undo: null,
  };
}

/** The person this record belongs to: the first entry of `people` with its `meId`. */
export function currentPerson(state: Pick<State, "people" | "meId">): Person | undefined {
  return state.people.find((p) => p.id === state.meId);
}
