// Records exchanged with the service. Domain records come from the shared package.
import type {
  Area,
  AreaCadence,
  CompanySettings,
  Coverage,
  FocusHours,
  Item,
  ItemEvent,
  Language,
  Person,
} from "@orvanet/shared";

export type { Area, AreaCadence, CompanySettings, Coverage, FocusHours, Item, ItemEvent, Language, Person };
export type { ProfilePhoto } from "../records/accounts";

export type { Session, SignIn } from "../records/sign-ins";
import type { Session } from "../records/sign-ins";

export interface DesktopProof {
  verifier: string;
  state: string;
}

export interface DesktopChallenge {
  challenge: string;
  state: string;
}

export interface CompanyOption {
  companyId: string;
  name: string;
}

export interface SignInChoice {
  choose: CompanyOption[];
  ticket: string;
  expiresAt: string;
  /** Set by this client: the sign-in began on this device. */
  startedHere: boolean;
}

export interface CompanyAnswer {
  companyId: string;
  addOthers: boolean;
}

export interface VerifiedEntry {
  entry: true;
  email: string;
  ticket: string;
  expiresAt: string;
  choose: CompanyOption[];
  invitations: { companyId: string; name: string; membershipKind: "member" | "collaborator" }[];
  colleagues?: { name: string; admin: string | null }[];
  startedHere: boolean;
}

export type CompanyAsker = (choice: SignInChoice) => Promise<CompanyAnswer>;
export type VerifiedEntryHandler = (entry: VerifiedEntry, desktop?: DesktopProof) => Promise<Session>;

export interface NewCompanyInput {
  desktop?: DesktopProof;
  ownerVerificationToken?: string;
  name: string;
  timezone: string;
  industry: string | null;
  batchWindows: string[];
  owner: { name: string; email: string };
  areas: { name: string; ownerName: string; ownerNames?: string[]; fallbackName: string | null }[];
  invites: { name: string | null; email: string }[];
  anotherCompany?: boolean;
}

export interface CompanyCreated {
  companyId: string;
  ownerId: string;
  sessionToken: string;
  people: { id: string; name: string; email: string }[];
  areaCount: number;
  invitesSent: number;
}

/** The providers this client can sign in with; a provider's name ends up in an address. */
export const OAUTH_PROVIDERS = ["google", "microsoft"] as const;
export type OAuthProvider = (typeof OAUTH_PROVIDERS)[number];

export interface Providers {
  setupEmail?: boolean;
  magicLink: boolean;
  oauth: OAuthProvider[];
}

export interface Capabilities {
  transport: "poll" | "websocket";
  pollIntervalMs: number;
  attachments: boolean;
  maxAttachmentBytes?: number;
  dictation: boolean;
  routingMode: "deterministic" | "external" | "embedded-ai";
  aiRoutingAvailable: boolean;
  aiMatchingPaused: boolean;
  itemAssistanceAvailable: boolean;
}

export interface Attachment {
  id: string;
  itemId: string;
  filename: string;
  bytes: number;
  contentType: string;
  uploadedAt: string | null;
}

export type { Placement } from "../records/subjects";
import type { Placement } from "../records/subjects";

export interface PlacementAnswer {
  title?: string;
  text?: string;
  areaIds?: string[];
}

export interface SyncNotification {
  id: string;
  itemId: string;
  at: string;
  kind?: "reply" | "mention" | "orvanet" | "handed";
}

export interface SyncResponse {
  cursor: number;
  snapshot: boolean;
  items: Item[];
  events: ItemEvent[];
  map: { areas: Area[]; people: Person[] } | null;
  settings: CompanySettings | null;
  companyLogoVersion?: string | null;
  readableItemIds?: string[];
  notifications?: SyncNotification[];
  pinnedItemIds?: string[];
  orderedItemIds?: string[];
  replyReceipts?: { replyEventId: string; deliveredAt: string | null; readAt: string | null }[];
  receivedReplyIds?: string[];
  readReplyIds?: string[];
  reactions?: { replyEventId: string; personId: string; emoji: string }[];
  agentRuns?: ({ itemId: string } & Record<string, unknown>)[];
  placementSuggestions?: Placement[];
  subjectSplits?: Record<string, unknown>[];
}

/** One operation as it travels to the service. */
export interface WireOp {
  id: string;
  itemId: string;
  kind: string;
  payload: Record<string, unknown>;
  clientAt: string;
}

export interface OpResult {
  id: string;
  status: "applied" | "duplicate" | "superseded" | "refused";
  item?: Item;
  reason?: string;
}

export interface OpsAnswer {
  results: OpResult[];
  cursor: number;
  sync?: SyncResponse;
}

export interface CreateItemInput {
  visibility?: "public" | "private";
  id: string;
  body: string;
  urgent: boolean;
  clarifyingAreaId: string | null;
  dueAt?: string | null;
  deliverAt?: string;
}

/** A create operation's payload as the device keeps it: the new request without its id, which the operation carries. */
export type CreatePayload = Omit<CreateItemInput, "id">;

export type CreateItemResult =
  | { kind: "routed"; item: Item; ownerName: string; areaName: string; arrivesAt: string | null }
  | { kind: "clarify"; question: string; options: { label: string; areaId: string }[] }
  | { kind: "held"; item: Item; degraded: boolean }
  | { kind: "refused"; reason: string };

export interface EmailPreferences {
  workEmail: boolean;
  replyEmail: boolean;
  focusHours?: FocusHours | null;
}

/** The answer of GET /ai-budget: whether AI matching is paused and why. */
export interface AiBudget {
  matching: { paused: boolean; reason?: string | null };
}

export interface EmailNotificationPreferences {
  preferences: EmailPreferences;
  available: boolean;
  delivery: { pending: number; accepted: number; unknown: number; failed: number };
}

export interface AccessChange {
  membershipKind: "member" | "collaborator";
  subjectAccessIds: string[];
  expectedVersion: number;
}

export interface InviteAccess {
  membershipKind: "member" | "collaborator";
  subjectAccessIds: string[];
}

export interface SavedConversation {
  conversation: { id: string; turn: number };
  label: string;
}
