// Every field of the state record, once: whether a save keeps it, how the load lays the saved copy over memory,
// whether it is a map per account, and which ids in it lost access removes. The record builder, hydrate and
// pruning read this table; a new durable field is one line here.
import type { State } from "./types";

/**
 * - "always": saved; at load only the saved copy counts, absent there means absent.
 * - "present": saved; at load the saved copy when it has one, memory's value otherwise.
 * - "merged": saved; the load combines both copies by a rule of its own (Store.hydrate).
 * - "memory": never saved.
 * - "record": not a state field; the saved record's own key (its origin, format version, time of saving).
 */
export type Kept = "always" | "present" | "merged" | "memory" | "record";

export interface FieldRule {
  kept: Kept;
  /** A map from account key to that account's value. */
  perAccount?: true;
  /** Ids the person must be able to read: pruning keeps only those in the current account's list. */
  names?: "items" | "events";
  /** A list every saved record has; a text without it is not a record. */
  list?: true;
}

type RecordKey = "apiOrigin" | "version" | "savedAt";

// The saved fields are in the order the saved record writes its keys.
export const STATE_FIELDS = {
  replyDelivery: { kept: "always" },
  reactions: { kept: "always" },
  apiOrigin: { kept: "record" },
  profilePhotos: { kept: "always" },
  profilePhotoDraft: { kept: "always" },
  routingLearning: { kept: "present" },
  localFiles: { kept: "always" },
  replyDrafts: { kept: "merged" },
  composerDrafts: { kept: "present" },
  version: { kept: "record" },
  cursor: { kept: "merged" },
  settings: { kept: "present" },
  onboardingDrafts: { kept: "always" },
  privacyCleanupPending: { kept: "always" },
  notificationPreferences: { kept: "present" },
  personalPins: { kept: "present", perAccount: true, names: "items" },
  personalOrder: { kept: "present", perAccount: true, names: "items" },
  hiddenItemIds: { kept: "present", perAccount: true, names: "items" },
  queueView: { kept: "present" },
  conversationSeen: { kept: "present" },
  subjectOrder: { kept: "present", perAccount: true },
  workView: { kept: "present", perAccount: true },
  queueSort: { kept: "present", perAccount: true },
  queueFocused: { kept: "present", perAccount: true },
  subjectCreations: { kept: "present" },
  mentionReadIds: { kept: "present", perAccount: true, names: "events" },
  notifications: { kept: "present" },
  notificationAccount: { kept: "present" },
  notificationReceipts: { kept: "present", perAccount: true },
  companyName: { kept: "merged" },
  seenFirstRun: { kept: "merged" },
  meId: { kept: "present" },
  timezone: { kept: "present" },
  items: { kept: "merged", list: true },
  events: { kept: "merged", list: true },
  areas: { kept: "merged", list: true },
  people: { kept: "merged", list: true },
  pending: { kept: "merged", list: true },
  savedAt: { kept: "record" },

  placements: { kept: "memory" },
  subjectSplits: { kept: "memory" },
  agentRuns: { kept: "memory" },
  routingMode: { kept: "memory" },
  attachmentCapability: { kept: "memory" },
  dictation: { kept: "memory" },
  aiRoutingAvailable: { kept: "memory" },
  aiMatchingPaused: { kept: "memory" },
  connectionStatus: { kept: "memory" },
  offlineSince: { kept: "memory" },
  outboxWaits: { kept: "memory" },
  companyLogoVersion: { kept: "memory" },
  hydrated: { kept: "memory" },
  undo: { kept: "memory" },
} as const satisfies { [K in keyof State | RecordKey]-?: FieldRule };

type Table = typeof STATE_FIELDS;
type KeysWhere<P> = { [K in keyof Table]: Table[K] extends P ? K : never }[keyof Table];

/** State fields a save writes. */
export type SavedField = Exclude<KeysWhere<{ kept: "always" | "present" | "merged" }>, RecordKey>;
/** The lists every saved record has. */
export type ListField = KeysWhere<{ list: true }>;
/** The record loaded from disk: its lists are always there, every other field may be missing. */
export type HydrateRecord = Partial<State> & Pick<State, ListField>;

function fieldsWhere<K extends keyof Table>(test: (rule: FieldRule) => boolean): readonly K[] {
  return (Object.keys(STATE_FIELDS) as (keyof Table)[]).filter((field) => test(STATE_FIELDS[field])) as K[];
}

/** The saved record's keys in the order it writes them. */
export const RECORD_KEYS = fieldsWhere<SavedField | RecordKey>((rule) => rule.kept !== "memory");
/** Saved fields whose saved copy alone counts at load. */
export const LOADED_ALWAYS = fieldsWhere<KeysWhere<{ kept: "always" }>>((rule) => rule.kept === "always");
/** Saved fields whose saved copy counts at load when it has one. */
export const LOADED_WHEN_PRESENT = fieldsWhere<KeysWhere<{ kept: "present" }>>((rule) => rule.kept === "present");
/** The lists every saved record has. */
export const RECORD_LISTS = fieldsWhere<ListField>((rule) => rule.list === true);
/** Per-account id lists that lost access cuts, with the kind of id they hold. */
export const PRUNED_ENTRIES = fieldsWhere<KeysWhere<{ perAccount: true; names: "items" | "events" }>>(
  (rule) => rule.perAccount === true && rule.names !== undefined,
).map((field) => [field, STATE_FIELDS[field].names] as const);
