// Cuts a collaborator's record down to what they may see, from the access data the record holds.
import {
  areaOwners,
  canReadArea,
  canReadItem,
  type Area,
  type Item,
  type ItemEvent,
  type Person,
} from "@orvanet/shared";
import { copy } from "../../copy";
import { PERSONAL_KINDS, accountKey, currentPerson, type PendingOp, type State } from "./types";

function redactEvent(event: ItemEvent): ItemEvent {
  const body = event.kind === "reply" ? event.body : null;
  const raw = event.data as Record<string, unknown> | null | undefined;
  const ids =
    raw && Array.isArray(raw.attachmentIds)
      ? raw.attachmentIds.filter((x): x is string => typeof x === "string")
      : null;
  const data: Record<string, unknown> = ids ? { attachmentIds: ids } : {};
  if (body === event.body && sameValue(data, raw ?? {})) return event;
  return { ...event, body, data };
}

function redactPerson(person: Person): Person {
  if (
    person.email === "" &&
    person.role === null &&
    person.isAdmin === false &&
    person.membershipKind === undefined &&
    person.subjectAccessIds === undefined &&
    person.accessVersion === undefined
  ) {
    return person;
  }
  const { membershipKind: _kind, subjectAccessIds: _ids, accessVersion: _version, ...rest } = person;
  return { ...rest, email: "", role: null, isAdmin: false };
}

/**
 * The person's own unsent work on an item they can no longer read: kept so that it is not
 * lost without a word, failed so that it is never sent, and stripped of everything but the
 * person's own words and files. Null for anything else.
 */
export function keepAsFailed(
  op: PendingOp,
  person: Pick<Person, "id"> & Partial<Pick<Person, "companyId">>,
): PendingOp | null {
  if (op.personId !== person.id) return null;
  if (person.companyId !== undefined && op.companyId !== person.companyId) return null;
  if (op.acknowledged || PERSONAL_KINDS.has(op.kind)) return null;
  const payload: Record<string, unknown> = {};
  const source = op.payload ?? {};
  const own =
    op.kind === "attachment"
      ? ["id", "filename", "contentType", "base64", "itemId", "companyId"]
      : ["body", "outcome", "reason", "attachmentIds"];
  for (const key of own) if (source[key] !== undefined) payload[key] = source[key];
  const draft = source.draft as Record<string, unknown> | undefined;
  if (draft && typeof draft === "object") {
    // The quote holds someone else's words; mentions name people the person may no longer see.
    const { quote: _quote, mentions: _mentions, ...ownDraft } = draft;
    payload.draft = ownDraft;
  }
  const failed: PendingOp = {
    id: op.id,
    itemId: op.itemId,
    kind: op.kind,
    at: op.at,
    ...(op.localEventId !== undefined ? { localEventId: op.localEventId } : {}),
    ...(op.companyId !== undefined ? { companyId: op.companyId } : {}),
    personId: op.personId,
    payload,
    ...(op.readyAt !== undefined ? { readyAt: op.readyAt } : {}),
    error: copy.core.noAccess,
    ...(op.localOnly !== undefined ? { localOnly: op.localOnly } : {}),
  };
  return sameValue(failed, op) ? op : failed;
}

function scopeOperation(op: PendingOp, areaIds: ReadonlySet<string>): PendingOp | null {
  const target = op.payload?.areaId;
  if (op.kind === "reassign" && typeof target === "string" && !areaIds.has(target)) return null;
  let out = op;
  if (op.routeAfterCreate !== undefined && !areaIds.has(op.routeAfterCreate)) {
    const { routeAfterCreate: _dropped, ...rest } = op;
    out = rest;
  }
  if (op.clarification) {
    const options = op.clarification.options.filter((o) => areaIds.has(o.areaId));
    if (options.length !== op.clarification.options.length)
      out = { ...out, clarification: { ...op.clarification, options } };
  }
  return out;
}

/** The list itself when every element was kept as it was: unchanged access data keeps its identity. */
function kept<T>(list: readonly T[], out: T[]): T[] {
  if (out.length !== list.length) return out;
  for (let k = 0; k < out.length; k++) if (out[k] !== list[k]) return out;
  return list as T[];
}

// The people an item names; the scope keeps exactly the people something names.
function eachNamed(item: Item, visit: (personId: string) => void): void {
  visit(item.senderId);
  if (item.ownerId) visit(item.ownerId);
  if (item.fallbackOwnerId) visit(item.fallbackOwnerId);
  for (const id of item.eligibleOwnerIds ?? []) visit(id);
}

/**
 * The record as the current person may see it. For anyone but a collaborator (or when the
 * record does not name its person) this is the very record given.
 */
export function restrictWorkspace(state: State): State {
  const me = currentPerson(state);
  if (!me || me.membershipKind !== "collaborator") return state;

  const grantedAreas = state.areas.filter((a) => canReadArea(a, me));
  const areaIds = new Set(grantedAreas.map((a) => a.id));
  const areas: Area[] = kept(
    state.areas,
    grantedAreas.map((a) => (a.parentId != null && !areaIds.has(a.parentId) ? { ...a, parentId: null } : a)),
  );

  const items = kept(
    state.items,
    state.items.filter((i) => canReadItem(i, me.id, state.people, state.areas)),
  );
  const itemIds = new Set(items.map((i) => i.id));

  const events = kept(state.events, state.events.filter((e) => itemIds.has(e.itemId)).map(redactEvent));
  const eventIds = new Set(events.map((e) => e.id));

  const referenced = new Set<string>([me.id]);
  for (const a of areas) {
    for (const owner of areaOwners(a)) referenced.add(owner);
    if (a.fallbackId) referenced.add(a.fallbackId);
  }
  const refer = (id: string) => void referenced.add(id);
  for (const i of items) eachNamed(i, refer);
  for (const e of events) if (e.actorId) referenced.add(e.actorId);
  const people = kept(
    state.people,
    state.people.filter((p) => referenced.has(p.id)).map((p) => (p === me ? p : redactPerson(p))),
  );
  const peopleIds = new Set(people.map((p) => p.id));

  const key = accountKey(me.companyId, me.id);
  const out: State = { ...state, areas, items, events, people };

  if (state.mentionReadIds?.[key]) {
    out.mentionReadIds = {
      ...state.mentionReadIds,
      [key]: state.mentionReadIds[key]!.filter((id) => eventIds.has(id)),
    };
  }
  if (state.hiddenItemIds?.[key]) {
    out.hiddenItemIds = { ...state.hiddenItemIds, [key]: state.hiddenItemIds[key]!.filter((id) => itemIds.has(id)) };
  }
  if (state.profilePhotos) {
    out.profilePhotos = Object.fromEntries(Object.entries(state.profilePhotos).filter(([id]) => peopleIds.has(id)));
  }
  if (state.routingLearning) {
    out.routingLearning = state.routingLearning.filter((e) => areaIds.has(e.areaId) && itemIds.has(e.sourceId));
  }
  if (state.subjectCreations) out.subjectCreations = {};
  if (state.onboardingDrafts) out.onboardingDrafts = {};

  const undo = state.undo;
  if (undo && canReadItem(undo.restore, me.id, state.people, state.areas)) {
    out.undo = undo.learningRestore
      ? { ...undo, learningRestore: undo.learningRestore.filter((e) => areaIds.has(e.areaId)) }
      : undo;
  } else {
    out.undo = null;
  }

  if (state.notifications) out.notifications = state.notifications.filter((n) => itemIds.has(n.itemId));

  const pending: PendingOp[] = [];
  for (const op of state.pending) {
    const scoped = itemIds.has(op.itemId) ? scopeOperation(op, areaIds) : keepAsFailed(op, me);
    if (scoped) pending.push(scoped);
  }
  out.pending = kept(state.pending, pending);
  return out;
}

// Fields a change may carry and still be checked against the scoped record before it alone.
const DELTA_FIELDS: ReadonlySet<string> = new Set<keyof State>(["items", "events", "pending", "undo"]);

/**
 * Whether `restrictWorkspace(next)` would give `next` back, told from what the change touched: `prev` is a record
 * the scope left as it was, and `next` is it with `patch` laid on, whose other fields the scope never reads.
 * True only when the change adds or replaces items and events the person may read, under the same ids and in the
 * same places, naming everyone the replaced ones named, with operations and undo already in scope. Anything else
 * (a removal, a move, a lost reference) is false, and the whole record is scoped again.
 */
export function scopeKeeps(
  prev: State,
  next: State,
  patch: object,
  neutral: ReadonlySet<string>,
  hasItem: (id: string) => boolean,
): boolean {
  const me = currentPerson(next);
  if (!me || me.membershipKind !== "collaborator" || me !== currentPerson(prev)) return false;
  if (next.areas !== prev.areas || next.people !== prev.people) return false;
  for (const field of Object.keys(patch)) if (!DELTA_FIELDS.has(field) && !neutral.has(field)) return false;

  if (next.items !== prev.items) {
    if (next.items.length < prev.items.length) return false;
    for (let k = 0; k < next.items.length; k++) {
      const item = next.items[k]!;
      const old = prev.items[k];
      if (item === old) continue;
      if (old !== undefined && old.id !== item.id) return false;
      if (!canReadItem(item, me.id, next.people, next.areas)) return false;
      if (old !== undefined) {
        const now: string[] = [];
        eachNamed(item, (id) => void now.push(id));
        let lost = false;
        eachNamed(old, (id) => {
          if (!now.includes(id)) lost = true;
        });
        if (lost) return false;
      }
    }
  }
  if (next.events !== prev.events) {
    if (next.events.length < prev.events.length) return false;
    for (let k = 0; k < next.events.length; k++) {
      const event = next.events[k]!;
      if (k < prev.events.length) {
        if (event !== prev.events[k]) return false;
      } else if (!hasItem(event.itemId) || redactEvent(event) !== event) {
        return false;
      }
    }
  }
  // Every subject of a scoped record is granted.
  const areaIds = new Set(next.areas.map((a) => a.id));
  if (next.pending !== prev.pending) {
    for (const op of next.pending) {
      const scoped = hasItem(op.itemId) ? scopeOperation(op, areaIds) : keepAsFailed(op, me);
      if (scoped !== op) return false;
    }
  }
  if (next.undo !== prev.undo) {
    const undo = next.undo;
    if (undo === undefined) return false;
    if (undo !== null) {
      if (!canReadItem(undo.restore, me.id, next.people, next.areas)) return false;
      if (undo.learningRestore?.some((e) => !areaIds.has(e.areaId))) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Comparing access metadata

/** Deep equality of JSON-like values; a key holding undefined counts as absent. */
export function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) {
    const other = b as unknown[];
    if (a.length !== other.length) return false;
    for (let i = 0; i < a.length; i++) if (!sameValue(a[i], other[i])) return false;
    return true;
  }
  const ra = a as Record<string, unknown>;
  const rb = b as Record<string, unknown>;
  const keysA = Object.keys(ra).filter((k) => ra[k] !== undefined);
  const keysB = Object.keys(rb).filter((k) => rb[k] !== undefined);
  if (keysA.length !== keysB.length) return false;
  for (const k of keysA) if (!(k in rb) || !sameValue(ra[k], rb[k])) return false;
  return true;
}

export type AccessField =
  | "areas"
  | "people"
  | "events"
  | "onboardingDrafts"
  | "subjectCreations"
  | "profilePhotos"
  | "routingLearning"
  | "undo";

const ACCESS_FIELDS: readonly AccessField[] = [
  "areas",
  "people",
  "events",
  "onboardingDrafts",
  "subjectCreations",
  "profilePhotos",
  "routingLearning",
  "undo",
];

function accessValue(state: State, field: AccessField): unknown {
  switch (field) {
    case "onboardingDrafts":
    case "subjectCreations":
    case "profilePhotos":
      return state[field] ?? {};
    case "routingLearning":
      return state.routingLearning ?? [];
    case "undo":
      return state.undo ?? null;
    default:
      return state[field];
  }
}

/** The access-metadata fields whose values differ between the two records. */
export function redactedFields(before: State, after: State): AccessField[] {
  if (before === after) return [];
  return ACCESS_FIELDS.filter((f) => !sameValue(accessValue(before, f), accessValue(after, f)));
}

/** Whether scoping removed or changed access metadata. */
export function scopeRedacted(before: State, after: State): boolean {
  return redactedFields(before, after).length > 0;
}
