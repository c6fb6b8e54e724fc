// Domain records, their value sets and limits, and the text and instant helpers every rule relies on.
import { daysInMonth, utcFromFields } from "./calendar";

/** Whether a value read from outside is an object with fields: not null, not a list. */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

// ---------------------------------------------------------------------------
// Value sets

export const ITEM_TYPES = ["request", "decision", "question", "fyi"] as const;
export type ItemType = (typeof ITEM_TYPES)[number];

export const ITEM_STATES = ["scheduled", "open", "snoozed", "done", "needs_routing", "clarifying"] as const;
export type ItemState = (typeof ITEM_STATES)[number];

export const AREA_CADENCES = ["company", "hourly", "daily"] as const;
export type AreaCadence = (typeof AREA_CADENCES)[number];

export type Language = "en" | "de" | "fr" | "it" | "es" | "pl" | "nl" | "sv";

export type Visibility = "public" | "private";
export type Priority = "high" | "normal" | "low";

export function isItemType(value: unknown): value is ItemType {
  return typeof value === "string" && (ITEM_TYPES as readonly string[]).includes(value);
}

export function isItemState(value: unknown): value is ItemState {
  return typeof value === "string" && (ITEM_STATES as readonly string[]).includes(value);
}

// ---------------------------------------------------------------------------
// Records

export interface SuggestedOwner {
  personId: string;
  count: number;
  basis: "finished" | "claimed" | "answered";
}

export interface SubjectSuggestion {
  name: string;
  parentId: string | null;
  source: "ai" | "basic";
  owners?: SuggestedOwner[];
}

export interface Item {
  id: string;
  companyId: string;
  visibility?: Visibility;
  type: ItemType;
  body: string;
  senderId: string;
  ownerId: string | null;
  eligibleOwnerIds?: string[];
  claimedAt?: string | null;
  areaId: string | null;
  fallbackOwnerId: string | null;
  state: ItemState;
  dueAt: string;
  dueIsInferred: boolean;
  urgent: boolean;
  deliverAt: string | null;
  deliveredAt: string | null;
  closedAt: string | null;
  outcome: string | null;
  snoozedUntil: string | null;
  hasSnoozed: boolean;
  hasReopened: boolean;
  routingId: string | null;
  suggestedSubject?: SubjectSuggestion;
  watcherIds: string[];
  version: number;
  createdAt: string;
  updatedAt: string;
  priority?: Priority;
}

export type ItemEventKind =
  | "created"
  | "routed"
  | "delivered"
  | "claimed"
  | "reassigned"
  | "owner_transferred"
  | "closed"
  | "reopened"
  | "reply"
  | "snoozed"
  | "woken"
  | "retyped"
  | "due_changed"
  | "nudged"
  | "escalated"
  | "urgency_disputed"
  | "priority_changed"
  | "agent";

export interface ItemEvent {
  id: string;
  itemId: string;
  actorId: string | null;
  kind: ItemEventKind;
  body: string | null;
  data: Record<string, unknown>;
  createdAt: string;
}

export interface Area {
  id: string;
  companyId: string;
  name: string;
  aliases: string[];
  ownerId: string | null;
  ownerIds?: string[];
  fallbackId: string | null;
  parentId?: string | null;
  archivedAt: string | null;
  catchAll?: boolean;
  cadence?: AreaCadence;
  brand?: string;
  hasHiddenChildren?: boolean;
}

export interface Person {
  id: string;
  companyId: string;
  name: string;
  email: string;
  role: string | null;
  isAdmin: boolean;
  deactivatedAt: string | null;
  membershipKind?: "member" | "collaborator";
  subjectAccessIds?: string[];
  accessVersion?: number;
  title?: string;
  avatarVersion?: string | null;
  language?: Language;
  joinedAt?: string | null;
}

export interface QuietHours {
  start: string;
  end: string;
}

export interface CompanySettings {
  id: string;
  name: string;
  timezone: string;
  batchWindows: string[];
  subjectLanguage?: Language;
  aiMatching?: boolean;
  quietHours?: QuietHours | null;
}

export interface FocusHours {
  start: string;
  end: string;
  weekends: boolean;
}

export interface Coverage {
  toAt: string;
  coveredById: string | null;
}

export type PlacementStatus = "pending" | "accepted" | "declined" | "withdrawn";

/**
 * A newcomer's suggestion of where they fit, as the service keeps it and the client receives it: to own an
 * existing subject (`areaId`) or a new one by name (`areaName`). Approvers are the subject's owners; with none
 * named, an admin decides.
 */
export interface Placement {
  id: string;
  companyId: string;
  personId: string;
  kind: "existing" | "new";
  areaId: string | null;
  areaName: string | null;
  title: string | null;
  text: string | null;
  status: PlacementStatus;
  approverIds: string[];
  createdAt: string;
  decidedAt: string | null;
  decidedById: string | null;
}

export interface RoutingExample {
  sourceId: string;
  companyId: string;
  body: string;
  areaId: string;
  updatedAt: string;
  source?: "completion";
  senderId?: string;
}

// ---------------------------------------------------------------------------
// Limits

export const DAY_MS = 86_400_000;
export const BODY_MAX = 4000;
export const OUTCOME_MAX = 500;
export const REOPEN_REASON_MAX = 500;
export const REOPEN_WINDOW_MS = 7 * DAY_MS;
export const FYI_CLOSE_MS = 7 * DAY_MS;
export const SUGGESTION_MAX = 32;
export const SUBJECT_DEPTH_LIMIT = 8;
export const ROUTING_RETENTION_DAYS = 90;
export const ROUTING_STORE_LIMIT = 200;
export const ROUTING_CONTEXT_LIMIT = 20;
export const HISTORY_DAYS = 90;
export const HISTORY_MIN_ITEMS = 2;

// ---------------------------------------------------------------------------
// Text

// Unicode White_Space. String.prototype.trim differs: it strips U+FEFF and keeps U+0085.
function isWhiteSpace(c: number): boolean {
  return (
    (c >= 0x09 && c <= 0x0d) ||
    c === 0x20 ||
    c === 0x85 ||
    c === 0xa0 ||
    c === 0x1680 ||
    (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 ||
    c === 0x2029 ||
    c === 0x202f ||
    c === 0x205f ||
    c === 0x3000
  );
}

/** Removes Unicode white space and line ends at both ends. */
export function trimText(text: string): string {
  let start = 0;
  let end = text.length;
  while (start < end && isWhiteSpace(text.charCodeAt(start))) start++;
  while (end > start && isWhiteSpace(text.charCodeAt(end - 1))) end--;
  return start === 0 && end === text.length ? text : text.slice(start, end);
}

/** The longest prefix of at most max UTF-16 code units that does not split a surrogate pair. */
export function cutToUnits(text: string, max: number): string {
  const limit = Math.max(0, Math.floor(max));
  if (text.length <= limit) return text;
  let end = limit;
  const last = text.charCodeAt(end - 1);
  const next = text.charCodeAt(end);
  if (last >= 0xd800 && last <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) end--;
  return text.slice(0, end);
}

/** UTF-8 length of a text without encoding it (lone surrogates count as the three bytes of U+FFFD). */
export function utf8Length(text: string): number {
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c < 0x80) bytes += 1;
    else if (c < 0x800) bytes += 2;
    else if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        bytes += 4;
        i++;
      } else bytes += 3;
    } else bytes += 3;
  }
  return bytes;
}

/** Orders texts by UTF-16 code units, the same on every machine and on the service. */
export function compareCodeUnits(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Instants

const MAX_INSTANT = 8.64e15;

const ISO_INSTANT =
  /^([+-]\d{6}|\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?(?:(Z)|([+-])(\d{2}):(\d{2}))$/;

// The form a person-chosen due date must take: seconds required, at most milliseconds.
const FULL_DATE_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(?:\.\d{1,3})?(?:Z|[+-]\d{2}:\d{2})$/;

/**
 * Epoch ms of an ISO 8601 date-time with a zone designator ("Z" or "±hh:mm"), or null.
 * Calendar-checked: 2026-02-30 and hour 24 are refused. Text without a zone is refused
 * because engines disagree on how to read it.
 */
export function parseInstant(text: unknown): number | null {
  if (typeof text !== "string") return null;
  if (text.length === 24) {
    const fast = parseCanonical(text);
    if (fast !== undefined) return fast;
  }
  const m = ISO_INSTANT.exec(text);
  if (!m) return null;
  if (m[1] === "-000000") return null;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  const hour = Number(m[4]);
  const minute = Number(m[5]);
  const second = m[6] === undefined ? 0 : Number(m[6]);
  const ms = m[7] === undefined ? 0 : Number(m[7].slice(0, 3).padEnd(3, "0"));
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  if (hour > 23 || minute > 59 || second > 59) return null;
  let offset = 0;
  if (m[8] === undefined) {
    const oh = Number(m[10]);
    const om = Number(m[11]);
    if (oh > 23 || om > 59) return null;
    offset = (oh * 60 + om) * 60_000 * (m[9] === "-" ? -1 : 1);
  }
  const t = utcFromFields(year, month, day, hour, minute, second, ms) - offset;
  return Math.abs(t) <= MAX_INSTANT ? t : null;
}

function digits(text: string, from: number, count: number): number {
  let n = 0;
  for (let i = from; i < from + count; i++) {
    const d = text.charCodeAt(i) - 48;
    if (d < 0 || d > 9) return -1;
    n = n * 10 + d;
  }
  return n;
}

// The stored form ("2026-10-20T08:00:00.000Z") without a regular expression: queues parse
// two instants per item. undefined means "not this form, take the general path".
function parseCanonical(text: string): number | null | undefined {
  if (
    text.charCodeAt(4) !== 45 ||
    text.charCodeAt(7) !== 45 ||
    text.charCodeAt(10) !== 84 ||
    text.charCodeAt(13) !== 58 ||
    text.charCodeAt(16) !== 58 ||
    text.charCodeAt(19) !== 46 ||
    text.charCodeAt(23) !== 90
  ) {
    return undefined;
  }
  const year = digits(text, 0, 4);
  const month = digits(text, 5, 2);
  const day = digits(text, 8, 2);
  const hour = digits(text, 11, 2);
  const minute = digits(text, 14, 2);
  const second = digits(text, 17, 2);
  const ms = digits(text, 20, 3);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || ms < 0) return undefined;
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  if (hour > 23 || minute > 59 || second > 59) return null;
  return utcFromFields(year, month, day, hour, minute, second, ms);
}

/** True for the strict due-date form (date, T, time with seconds, optional 1-3 fraction digits, zone) naming a real instant. */
export function isFullDateTime(text: unknown): boolean {
  return typeof text === "string" && FULL_DATE_TIME.test(text) && parseInstant(text) !== null;
}

/** The one instant text form: UTC with milliseconds and "Z". Throws RangeError on a non-finite value. */
export function formatInstant(t: number): string {
  return new Date(t).toISOString();
}

// ---------------------------------------------------------------------------
// Reading rules

/** Everyone who owns the subject, primary first. */
export function areaOwners(area: Area): string[] {
  if (Array.isArray(area.ownerIds) && area.ownerIds.length > 0) return [...area.ownerIds];
  return area.ownerId ? [area.ownerId] : [];
}

export function canReadArea(area: Area, person: Person): boolean {
  if (person.deactivatedAt != null) return false;
  if (person.companyId !== area.companyId) return false;
  if (person.membershipKind !== "collaborator") return true;
  const granted = Array.isArray(person.subjectAccessIds) ? person.subjectAccessIds : [];
  return area.archivedAt == null && granted.includes(area.id);
}

export function canReadItem(item: Item, personId: string, people: readonly Person[], areas: readonly Area[]): boolean {
  // The membership in the item's company is the one that applies; the same person id may
  // also appear with another company's membership.
  const person = people.find((p) => p.id === personId && p.companyId === item.companyId && p.deactivatedAt == null);
  if (!person) return false;
  if (item.senderId === personId) return true;
  if (person.membershipKind === "collaborator" && !areas.some((a) => a.id === item.areaId && canReadArea(a, person))) {
    return false;
  }
  if (item.visibility !== "private") return true;
  if (item.state === "needs_routing" || item.state === "clarifying" || item.areaId == null) return false;
  const area = areas.find((a) => a.id === item.areaId && a.companyId === item.companyId && a.archivedAt == null);
  return area !== undefined && areaOwners(area).includes(personId);
}
