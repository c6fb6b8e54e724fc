// The local service's memory: companies, people, subjects, items with their events, sessions and the one
// global cursor that item versions, map changes and personal changes share.
import { randomBytes } from "node:crypto";
import type { Area, CompanySettings, Coverage, FocusHours, Item, ItemEvent, Person, Placement } from "@orvanet/shared";

const CROCKFORD = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

/** An id in the client's form: prefix, "_" and 26 Crockford characters (time, then randomness). */
export function newId(prefix: string, now = Date.now()): string {
  let time = "";
  let rest = now % 32 ** 10;
  for (let i = 0; i < 10; i++) {
    const digit = rest % 32;
    time = CROCKFORD[digit] + time;
    rest = (rest - digit) / 32;
  }
  let random = "";
  for (const byte of randomBytes(16)) random += CROCKFORD[byte % 32];
  return `${prefix}_${time}${random}`;
}

/** URL-safe secret text. Session tokens are 24 characters so that five sign-ins fit one vault value. */
export function newSecret(length = 24): string {
  return randomBytes(Math.ceil((length * 3) / 4))
    .toString("base64url")
    .slice(0, length);
}

export function sixDigits(): string {
  return String(randomBytes(4).readUInt32BE(0) % 1_000_000).padStart(6, "0");
}

export interface Company {
  id: string;
  name: string;
  timezone: string;
  batchWindows: string[];
  industry: string | null;
  logoVersion: string | null;
  logo: Buffer | null;
  inviteLink: { url: string; expiresAt: string } | null;
  createdAt: string;
}

export interface SessionRecord {
  token: string;
  companyId: string;
  personId: string;
  /** What the client is told; "" for a session minted by creating a company. */
  expiresAt: string;
  /** When the service stops accepting it (ms). */
  validUntil: number;
  revoked: boolean;
}

export interface CodeRecord {
  email: string;
  code: string;
  linkToken: string;
  validUntil: number;
  reusable: boolean;
  tries: number;
}

export interface TicketRecord {
  ticket: string;
  email: string;
  validUntil: number;
  companyIds: string[];
  used: boolean;
}

export interface StoredEvent {
  event: ItemEvent;
  seq: number;
}

export interface AttachmentRecord {
  id: string;
  itemId: string;
  filename: string;
  bytes: number;
  contentType: string;
  uploadedAt: string;
  data: Buffer;
  uploaderId: string;
}

export interface PersonalRecord {
  pins: string[];
  order: string[];
}

/** The placement record the client receives, in the one shape both sides share. */
export type PlacementRecord = Placement;

/** A suggested division of a subject, seeded by tests; the owners of the subject and admins see it. */
export interface SplitRecord {
  companyId: string;
  areaId: string;
  children: { name: string; itemIds: string[]; ownerIds: string[] }[];
  source: "ai" | "basic" | "brand";
  like: string | null;
  accepted: string[];
}

export interface AgentRunRecord {
  itemId: string;
  /** What the client receives: the run's own fields, passed through as given. */
  fields: Record<string, unknown>;
}

export interface AiAppRequestRecord {
  id: string;
  appName: string;
  /** The company the request was made for; any company when null. */
  companyId: string | null;
  status: "pending" | "approved" | "denied";
  /** The person who answered it. */
  decidedBy: { companyId: string; personId: string } | null;
  decidedAt: string | null;
}

export interface EmailPreferences {
  workEmail: boolean;
  replyEmail: boolean;
  focusHours: FocusHours | null;
}

export interface CapabilitiesRecord {
  transport: "poll" | "websocket";
  pollIntervalMs: number;
  attachments: boolean;
  maxAttachmentBytes: number;
  dictation: boolean;
  routingMode: "deterministic" | "external" | "embedded-ai";
  aiRoutingAvailable: boolean;
  aiMatchingPaused: boolean;
  itemAssistanceAvailable: boolean;
}

export const DEFAULT_CAPABILITIES: CapabilitiesRecord = {
  transport: "websocket",
  pollIntervalMs: 15_000,
  attachments: true,
  maxAttachmentBytes: 26_214_400,
  dictation: false,
  routingMode: "deterministic",
  aiRoutingAvailable: false,
  aiMatchingPaused: false,
  itemAssistanceAvailable: false,
};

export class ServiceState {
  cursor = 0;
  companies = new Map<string, Company>();
  people: Person[] = [];
  areas: Area[] = [];
  items = new Map<string, Item>();
  events: StoredEvent[] = [];
  sessions = new Map<string, SessionRecord>();
  codes = new Map<string, CodeRecord>();
  tickets = new Map<string, TicketRecord>();
  ownerVerifications = new Map<string, { email: string; validUntil: number }>();
  /** Cursor of the last change of each company's map (subjects, people) and settings. */
  mapVersion = new Map<string, number>();
  settingsVersion = new Map<string, number>();
  /** Operation id to the acting person and the result it got. */
  opResults = new Map<string, { personId: string; result: Record<string, unknown> }>();
  /** Create id to its sender and the answer it got. */
  createResults = new Map<string, { senderId: string; result: Record<string, unknown> }>();
  attachments = new Map<string, AttachmentRecord>();
  personal = new Map<string, PersonalRecord>();
  reactions: { replyEventId: string; personId: string; emoji: string }[] = [];
  /** Reply event id to the people who received / read it. */
  received = new Map<string, Set<string>>();
  read = new Map<string, Set<string>>();
  receiptTimes = new Map<string, { deliveredAt: string | null; readAt: string | null }>();
  preferences = new Map<string, EmailPreferences>();
  presence = new Map<string, { at: number; active: boolean }>();
  coverage = new Map<string, Coverage>();
  placements: PlacementRecord[] = [];
  splits: SplitRecord[] = [];
  /** The sign-up funnel steps the clients recorded, in order. */
  funnel: { step: string; detail: unknown; at: string }[] = [];
  avatars = new Map<string, { data: Buffer; contentType: string }>();
  capabilities: CapabilitiesRecord = { ...DEFAULT_CAPABILITIES };
  /** What GET /auth/providers answers. */
  providers: { setupEmail: boolean; magicLink: boolean; oauth: string[] } = {
    setupEmail: true,
    magicLink: true,
    oauth: [],
  };
  /** Whether AI matching is paused for a company (GET /ai-budget); absent means running. */
  aiBudget = new Map<string, { paused: boolean; reason: string | null }>();
  // ---- agents and AI apps ----
  /** Agents' runs on items, seeded by tests; a pull carries those on items the person may read. */
  agentRuns: AgentRunRecord[] = [];
  /** AI apps asking to act for a person, by request id. */
  aiAppRequests = new Map<string, AiAppRequestRecord>();

  constructor(readonly now: () => number = () => Date.now()) {}

  nowIso(): string {
    return new Date(this.now()).toISOString();
  }

  /** The next value of the one cursor. */
  tick(): number {
    this.cursor += 1;
    return this.cursor;
  }

  mapChanged(companyId: string): number {
    const at = this.tick();
    this.mapVersion.set(companyId, at);
    return at;
  }

  settingsChanged(companyId: string): number {
    const at = this.tick();
    this.settingsVersion.set(companyId, at);
    return at;
  }

  companyPeople(companyId: string): Person[] {
    return this.people.filter((p) => p.companyId === companyId);
  }

  companyAreas(companyId: string): Area[] {
    return this.areas.filter((a) => a.companyId === companyId);
  }

  person(companyId: string, personId: string): Person | undefined {
    return this.people.find((p) => p.companyId === companyId && p.id === personId);
  }

  settingsOf(companyId: string): CompanySettings | null {
    const company = this.companies.get(companyId);
    if (!company) return null;
    return { id: company.id, name: company.name, timezone: company.timezone, batchWindows: [...company.batchWindows] };
  }

  /** Stores an item change: the item takes the next cursor as its version and its events that cursor as seq. */
  commitItem(item: Item, events: ItemEvent[]): Item {
    const version = this.tick();
    const stored = { ...item, version };
    this.items.set(stored.id, stored);
    for (const event of events) this.events.push({ event, seq: version });
    return stored;
  }

  eventsOf(itemId: string): StoredEvent[] {
    return this.events.filter((e) => e.event.itemId === itemId);
  }

  mintSession(companyId: string, personId: string, expiresAt?: string): SessionRecord {
    const validUntil = this.now() + 30 * 86_400_000;
    const record: SessionRecord = {
      token: newSecret(24),
      companyId,
      personId,
      expiresAt: expiresAt ?? new Date(validUntil).toISOString(),
      validUntil,
      revoked: false,
    };
    this.sessions.set(record.token, record);
    return record;
  }

  /** The session of a token while it is usable and its person is an active member. */
  sessionOf(token: string | null): { session: SessionRecord; person: Person } | null {
    if (!token) return null;
    const session = this.sessions.get(token);
    if (!session || session.revoked || session.validUntil <= this.now()) return null;
    const person = this.person(session.companyId, session.personId);
    if (!person || person.deactivatedAt != null) return null;
    return { session, person };
  }

  personalOf(companyId: string, personId: string): PersonalRecord {
    const key = `${companyId}:${personId}`;
    let record = this.personal.get(key);
    if (!record) {
      record = { pins: [], order: [] };
      this.personal.set(key, record);
    }
    return record;
  }
}
