// Work and synchronisation: pulls, operations, new items, attachments, receipts, the badge and presence.
import {
  areaOwners,
  BODY_MAX,
  changeDue,
  classifyText,
  claim,
  formatInstant,
  inferDueAt,
  isFullDateTime,
  isItemType,
  markDone,
  parseInstant,
  reassign,
  reopen,
  reply,
  retype,
  snooze,
  transferOwner,
  trimText,
  wake,
  wakeNow,
  withdraw,
  type ActionContext,
  type Area,
  type Item,
  type ItemEvent,
  type Person,
  type Result,
} from "@orvanet/shared";
import { createHash } from "node:crypto";
import { HttpError, text, textList, type Answer, type Context, type Router } from "./http";
import type { LiveHub } from "./live";
import { newId, type ServiceState } from "./model";
import { decideRoute } from "./routing";
import { buildSync, canRead, eventFor, mapFor } from "./sync";

export interface Services {
  state: ServiceState;
  live: LiveHub;
  log: (line: string) => void;
}

export function signedIn(services: Services, ctx: Context): { person: Person; token: string } {
  const token = ctx.bearer();
  const found = services.state.sessionOf(token);
  if (!found) throw new HttpError(401, "Your sign-in has expired. Sign in again.", "unauthorized");
  return { person: found.person, token: token! };
}

export const ITEM_ID = /^i_[0-9A-HJKMNP-TV-Z]{26}$/;
const CLIENT_ID = /^[a-z]{1,8}_[0-9A-HJKMNP-TV-Z]{26}$/;

function actionContext(state: ServiceState, person: Person): ActionContext {
  return {
    actorId: person.id,
    companyMember: person.deactivatedAt == null,
    clock: { now: () => state.nowIso() },
    eventId: () => newId("e", state.now()),
  };
}

function liveOwners(state: ServiceState, area: Area): string[] {
  const active = new Set(
    state
      .companyPeople(area.companyId)
      .filter((p) => p.deactivatedAt == null)
      .map((p) => p.id),
  );
  return areaOwners(area).filter((id) => active.has(id));
}

/** Stores a changed item, tells the live sockets, and gives the stored copy. */
function commit(services: Services, item: Item, events: ItemEvent[]): Item {
  const prev = services.state.cursor;
  const stored = services.state.commitItem(item, events);
  services.live.itemChanged(stored, events, prev);
  return stored;
}

/** Puts held work into a subject. */
function placeInArea(
  state: ServiceState,
  item: Item,
  area: Area,
  actorId: string | null,
  deliverAt: string | null,
): {
  item: Item;
  event: ItemEvent;
} {
  const owners = liveOwners(state, area);
  const now = state.nowIso();
  const later = deliverAt !== null && (parseInstant(deliverAt) ?? 0) > state.now();
  const single = owners.length === 1 ? owners[0]! : null;
  const next: Item = {
    ...item,
    areaId: area.id,
    ownerId: single,
    eligibleOwnerIds: owners,
    claimedAt: single ? now : null,
    fallbackOwnerId: area.fallbackId,
    state: later ? "scheduled" : "open",
    deliverAt: later ? deliverAt : now,
    deliveredAt: later ? null : now,
    updatedAt: now,
  };
  const event: ItemEvent = {
    id: newId("e", state.now()),
    itemId: item.id,
    actorId,
    kind: "routed",
    body: null,
    data: { areaId: area.id, ownerIds: owners },
    createdAt: now,
  };
  return { item: next, event };
}

/**
 * Wakes every snoozed item whose time has come, as the service does: the item is open again in its owner's queue,
 * and its history says the snooze ended (an event without an actor, as the system acted). Gives how many woke.
 */
export function wakeDue(services: Services): number {
  const { state } = services;
  const now = state.now();
  const due = [...state.items.values()].filter(
    (item) => item.state === "snoozed" && (parseInstant(item.snoozedUntil ?? "") ?? Infinity) <= now,
  );
  for (const item of due) {
    const ctx: ActionContext = {
      actorId: null,
      companyMember: false,
      clock: { now: () => state.nowIso() },
      eventId: () => newId("e", state.now()),
    };
    const woken = wake(item, ctx);
    if (!woken.ok) continue;
    const event: ItemEvent = {
      id: ctx.eventId(),
      itemId: item.id,
      actorId: null,
      kind: "woken",
      body: null,
      data: { until: item.snoozedUntil },
      createdAt: state.nowIso(),
    };
    commit(services, woken.item, [event]);
  }
  return due.length;
}

/** Moves open work into another subject as the service's own step (archiving, accepting a split). */
export function moveItemTo(services: Services, item: Item, area: Area, actorId: string): Item {
  const placed = placeInArea(services.state, item, area, actorId, null);
  return commit(services, placed.item, [placed.event]);
}

// ---------------------------------------------------------------------------------------------------------------
// Operations

type OpResult = Record<string, unknown> & { id: string; status: string };

function applyOp(services: Services, person: Person, op: Record<string, unknown>): OpResult {
  const { state } = services;
  const id = typeof op.id === "string" ? op.id : "";
  if (!CLIENT_ID.test(id)) return { id, status: "refused", reason: "This operation has no valid id." };
  const seen = state.opResults.get(id);
  if (seen) {
    if (seen.personId !== person.id) return { id, status: "refused", reason: "This operation id is already taken." };
    const itemId = (seen.result.item as Item | undefined)?.id;
    const current = itemId ? state.items.get(itemId) : undefined;
    return { id, status: "duplicate", ...(current ? { item: current } : {}) };
  }
  const result = applyNew(services, person, id, op);
  // Only what took effect counts as seen: a refused operation that is sent again is judged again.
  if (result.status === "applied") state.opResults.set(id, { personId: person.id, result });
  return result;
}

function applyNew(services: Services, person: Person, id: string, op: Record<string, unknown>): OpResult {
  const { state } = services;
  const itemId = typeof op.itemId === "string" ? op.itemId : "";
  const kind = typeof op.kind === "string" ? op.kind : "";
  const payload = (typeof op.payload === "object" && op.payload !== null ? op.payload : {}) as Record<string, unknown>;
  const item = state.items.get(itemId);
  if (!item || !canRead(state, item, person)) {
    return { id, status: "refused", reason: "You no longer have access to this item." };
  }
  const expected = payload.expectedVersion;
  if (typeof expected === "number" && expected !== item.version) {
    return { id, status: "superseded", reason: "This item changed. Please check it before trying again.", item };
  }

  const personal = state.personalOf(person.companyId, person.id);
  switch (kind) {
    case "set_pin": {
      personal.pins = personal.pins.filter((x) => x !== itemId);
      if (payload.pinned === true) personal.pins.push(itemId);
      state.tick();
      services.live.bump(person.companyId);
      return { id, status: "applied", item };
    }
    case "set_order": {
      const ids = Array.isArray(payload.itemIds)
        ? payload.itemIds.filter((x): x is string => typeof x === "string")
        : [];
      if (ids.length > 500) return { id, status: "refused", reason: "Manual ordering supports up to 500 items." };
      personal.order = [...new Set(ids)];
      state.tick();
      return { id, status: "applied", item };
    }
    case "set_priority":
      return { id, status: "applied", item };
    case "set_reaction": {
      const replyEventId = typeof payload.replyEventId === "string" ? payload.replyEventId : "";
      const emoji = typeof payload.emoji === "string" ? payload.emoji.slice(0, 16) : "";
      if (
        !state.events.some((e) => e.event.id === replyEventId && e.event.itemId === itemId && e.event.kind === "reply")
      ) {
        return { id, status: "refused", reason: "That reply is not available." };
      }
      state.reactions = state.reactions.filter(
        (r) => !(r.replyEventId === replyEventId && r.personId === person.id && r.emoji === emoji),
      );
      if (payload.active === true && emoji !== "") state.reactions.push({ replyEventId, personId: person.id, emoji });
      state.tick();
      services.live.bump(person.companyId);
      return { id, status: "applied", item };
    }
  }

  const ctx = actionContext(state, person);
  const ruled = rule(state, person, item, kind, payload, ctx);
  if (ruled === null) return { id, status: "refused", reason: "This action is not known here." };
  if (!ruled.ok) return { id, status: "refused", reason: ruled.reason, item };
  if (ruled.events.length === 0 && ruled.item === item) return { id, status: "applied", item };
  const events = ruled.events.map((event) =>
    event.kind === "reply"
      ? {
          ...event,
          data: {
            ...event.data,
            operationId: id,
            ...(Array.isArray(payload.attachmentIds) ? { attachmentIds: payload.attachmentIds } : {}),
            ...(Array.isArray(payload.mentionedPersonIds) ? { mentionedPersonIds: payload.mentionedPersonIds } : {}),
          },
        }
      : event,
  );
  return { id, status: "applied", item: commit(services, ruled.item, events) };
}

function rule(
  state: ServiceState,
  person: Person,
  item: Item,
  kind: string,
  payload: Record<string, unknown>,
  ctx: ActionContext,
): Result | null {
  const str = (v: unknown) => (typeof v === "string" ? v : "");
  const company = state.companies.get(item.companyId);
  const tz = company?.timezone ?? "Europe/Stockholm";
  switch (kind) {
    case "claim":
      return claim(item, ctx);
    case "done":
      return markDone(
        item,
        typeof payload.outcome === "string" ? payload.outcome : typeof payload.body === "string" ? payload.body : null,
        ctx,
      );
    case "withdraw":
      return withdraw(item, ctx);
    case "reply":
      return reply(item, str(payload.body), ctx);
    case "snooze":
      return snooze(item, str(payload.until), str(payload.reason ?? payload.body), ctx);
    case "wake":
      return wakeNow(item, ctx);
    case "reopen":
      return reopen(item, str(payload.reason ?? payload.body), ctx);
    case "retype": {
      const type = payload.type;
      if (!isItemType(type)) return { ok: false, reason: "That is not a type of work." };
      return retype(item, type, formatInstant(inferDueAt(type, state.now(), tz)), ctx);
    }
    case "change_due":
      return changeDue(
        item,
        str(payload.dueAt),
        ctx,
        typeof payload.expectedVersion === "number" ? payload.expectedVersion : undefined,
      );
    case "transfer_owner": {
      const area = state.areas.find((a) => a.id === item.areaId);
      const eligible = area ? liveOwners(state, area) : [];
      return transferOwner(item, str(payload.toOwnerId), eligible, state.nowIso(), item.version, ctx);
    }
    case "reassign":
      return reassignOp(state, person, item, payload, ctx);
    default:
      return null;
  }
}

function reassignOp(
  state: ServiceState,
  person: Person,
  item: Item,
  payload: Record<string, unknown>,
  ctx: ActionContext,
): Result {
  const areaId = typeof payload.areaId === "string" ? payload.areaId : null;
  const held = item.state === "needs_routing" || item.state === "clarifying";
  if (areaId !== null && (held || areaId !== item.areaId)) {
    const area = state.areas.find((a) => a.id === areaId && a.companyId === item.companyId && a.archivedAt == null);
    if (!area) return { ok: false, reason: "This subject is no longer available." };
    if (held ? item.senderId !== person.id : item.ownerId !== person.id && !person.isAdmin) {
      return {
        ok: false,
        reason: held ? "Only the sender can choose a subject for this." : "Only the owner can move this.",
      };
    }
    const placed = placeInArea(state, item, area, person.id, null);
    return { ok: true, item: placed.item, events: [placed.event] };
  }
  const to = typeof payload.toOwnerId === "string" ? payload.toOwnerId : null;
  return reassign(item, to, state.nowIso(), ctx);
}

// ---------------------------------------------------------------------------------------------------------------
// New items

function createItem(services: Services, person: Person, body: Record<string, unknown>): Answer {
  const { state } = services;
  const id = typeof body.id === "string" ? body.id : "";
  if (!ITEM_ID.test(id)) throw new HttpError(422, "This item has no valid id.", "invalid_id");
  const seen = state.createResults.get(id);
  if (seen) {
    if (seen.senderId !== person.id) throw new HttpError(409, "This item id is already taken.", "id_taken");
    const current = state.items.get(id);
    return { status: 200, body: current ? { ...seen.result, item: current } : seen.result };
  }
  if (state.items.has(id)) throw new HttpError(409, "This item id is already taken.", "id_taken");

  const words = trimText(typeof body.body === "string" ? body.body : "");
  if (words === "") return { status: 200, body: { kind: "refused", reason: "Nothing to send." } };
  if (words.length > BODY_MAX)
    return { status: 200, body: { kind: "refused", reason: `Keep a request under ${BODY_MAX} characters.` } };

  const company = state.companies.get(person.companyId)!;
  const type = classifyText(words);
  const chosenDue = typeof body.dueAt === "string" && isFullDateTime(body.dueAt) ? body.dueAt : null;
  const visibility = body.visibility === "private" ? "private" : "public";
  const deliverAt = typeof body.deliverAt === "string" && isFullDateTime(body.deliverAt) ? body.deliverAt : null;
  const now = state.nowIso();
  const areas = state.companyAreas(person.companyId).filter((a) => a.archivedAt == null);

  const chosenId = typeof body.clarifyingAreaId === "string" ? body.clarifyingAreaId : null;
  const chosen = chosenId ? areas.find((a) => a.id === chosenId) : undefined;
  if (chosenId && !chosen)
    return { status: 200, body: { kind: "refused", reason: "This subject is no longer available." } };
  const decision = chosen ? ({ kind: "routed", area: chosen } as const) : decideRoute(words, areas);

  if (decision.kind === "clarify") {
    // Nothing is kept: the sender's choice comes back as the same create with the subject in it.
    return {
      status: 200,
      body: {
        kind: "clarify",
        question: "Which subject is this about?",
        options: decision.options.map((a) => ({ label: a.name, areaId: a.id })),
      },
    };
  }

  const base: Item = {
    id,
    companyId: person.companyId,
    visibility,
    type,
    body: words,
    senderId: person.id,
    ownerId: null,
    eligibleOwnerIds: [],
    claimedAt: null,
    areaId: null,
    fallbackOwnerId: null,
    state: "needs_routing",
    dueAt: chosenDue ?? formatInstant(inferDueAt(type, state.now(), company.timezone)),
    dueIsInferred: chosenDue === null,
    urgent: body.urgent === true,
    deliverAt: now,
    deliveredAt: now,
    closedAt: null,
    outcome: null,
    snoozedUntil: null,
    hasSnoozed: false,
    hasReopened: false,
    routingId: newId("r", state.now()),
    watcherIds: [],
    version: 0,
    createdAt: now,
    updatedAt: now,
  };
  const created: ItemEvent = {
    id: newId("e", state.now()),
    itemId: id,
    actorId: person.id,
    kind: "created",
    body: words,
    data: { requestHash: createHash("sha256").update(words).digest("hex").slice(0, 32) },
    createdAt: now,
  };

  // Private work without a chosen owner has nobody to go to.
  if (decision.kind === "held" || (visibility === "private" && !chosen)) {
    const stored = commit(services, base, [created]);
    const result = { kind: "held", item: stored, degraded: false };
    state.createResults.set(id, { senderId: person.id, result });
    return { status: 200, body: result };
  }

  const placed = placeInArea(state, base, decision.area, null, deliverAt);
  const stored = commit(services, placed.item, [created, placed.event]);
  const ownerNames = (stored.eligibleOwnerIds ?? [])
    .map((ownerId) => state.person(person.companyId, ownerId)?.name)
    .filter((n): n is string => typeof n === "string");
  const result = {
    kind: "routed",
    item: stored,
    ownerName: ownerNames.join(", "),
    areaName: decision.area.name,
    arrivesAt: stored.state === "scheduled" ? stored.deliverAt : null,
  };
  state.createResults.set(id, { senderId: person.id, result });
  return { status: 200, body: result };
}

// ---------------------------------------------------------------------------------------------------------------
// Routes

export function workRoutes(router: Router, services: Services): void {
  const { state } = services;

  router.on("GET", "/health", () => ({ status: 200, body: { ok: true } }));
  router.on("GET", "/capabilities", () => ({ status: 200, body: { ...state.capabilities } }));

  router.on("GET", "/sync", (ctx) => {
    const { person } = signedIn(services, ctx);
    const raw = ctx.query.get("since");
    const since = raw === null || raw.trim() === "" ? -1 : Number(raw);
    if (!Number.isSafeInteger(since) || since < -1)
      throw new HttpError(422, "That cursor is not valid.", "invalid_cursor");
    return { status: 200, body: buildSync(state, person, since) };
  });

  router.on("POST", "/ops", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    if (!Array.isArray(body.ops)) throw new HttpError(422, "The request has no operations.", "invalid");
    if (body.ops.length > 100) throw new HttpError(413, "Send at most 100 operations at a time.");
    const results = body.ops.map((op) =>
      typeof op === "object" && op !== null
        ? applyOp(services, person, op as Record<string, unknown>)
        : { id: "", status: "refused", reason: "Not an operation." },
    );
    const answer: Record<string, unknown> = { results, cursor: state.cursor };
    if (typeof body.since === "number" && Number.isSafeInteger(body.since) && body.since >= 0) {
      answer.sync = buildSync(state, person, body.since);
    }
    return { status: 200, body: answer };
  });

  router.on("POST", "/items", (ctx) => {
    const { person } = signedIn(services, ctx);
    if (
      person.membershipKind === "collaborator" &&
      state.companyAreas(person.companyId).every((a) => !(person.subjectAccessIds ?? []).includes(a.id))
    ) {
      throw new HttpError(403, "You have no subject to send work to.", "no_access");
    }
    return createItem(services, person, ctx.json());
  });

  // One item with its events, for a page that opens work the client may not hold yet.
  router.on("GET", "/items/:itemId", (ctx) => {
    const { person } = signedIn(services, ctx);
    const item = state.items.get(ctx.params.itemId ?? "");
    if (!item || !canRead(state, item, person)) throw new HttpError(404, "That item is not available.", "not_found");
    const events = state.events.filter((e) => e.event.itemId === item.id).map((e) => eventFor(e.event, person.id));
    return { status: 200, body: { item, events } };
  });

  router.on("GET", "/map", (ctx) => {
    const { person } = signedIn(services, ctx);
    return { status: 200, body: { ...mapFor(state, person), settings: state.settingsOf(person.companyId) } };
  });

  router.on("POST", "/attachments", (ctx) => {
    const { person } = signedIn(services, ctx);
    if (!state.capabilities.attachments) throw new HttpError(403, "Attachments are switched off.", "attachments_off");
    const itemId = String(ctx.headers["x-item-id"] ?? "");
    const item = state.items.get(itemId);
    if (!item || !canRead(state, item, person)) throw new HttpError(404, "That item is not available.", "not_found");
    let filename: string;
    try {
      filename = decodeURIComponent(String(ctx.headers["x-filename"] ?? ""));
    } catch {
      throw new HttpError(422, "That file name could not be read.", "invalid");
    }
    filename = filename.replace(/[\\/]/g, "_").slice(0, 255);
    if (filename === "") throw new HttpError(422, "The file has no name.", "invalid");
    if (ctx.bytes.length > state.capabilities.maxAttachmentBytes)
      throw new HttpError(413, "That file is too large.", "too_large");
    const given = ctx.headers["x-attachment-id"];
    const id = typeof given === "string" && given !== "" ? given : newId("att", state.now());
    if (!CLIENT_ID.test(id)) throw new HttpError(422, "This attachment has no valid id.", "invalid_id");
    const seen = state.attachments.get(id);
    if (seen) {
      if (seen.uploaderId !== person.id || seen.itemId !== itemId)
        throw new HttpError(409, "This attachment id is already taken.", "id_taken");
      return { status: 200, body: attachmentMeta(seen) };
    }
    const record = {
      id,
      itemId,
      filename,
      bytes: ctx.bytes.length,
      contentType: String(ctx.headers["content-type"] ?? "application/octet-stream"),
      uploadedAt: state.nowIso(),
      data: Buffer.from(ctx.bytes),
      uploaderId: person.id,
    };
    state.attachments.set(id, record);
    state.tick();
    services.live.bump(person.companyId);
    return { status: 200, body: attachmentMeta(record) };
  });

  router.on("GET", "/attachments", (ctx) => {
    const { person } = signedIn(services, ctx);
    const item = state.items.get(ctx.query.get("itemId") ?? "");
    if (!item || !canRead(state, item, person)) throw new HttpError(404, "That item is not available.", "not_found");
    const list = [...state.attachments.values()].filter((a) => a.itemId === item.id).map(attachmentMeta);
    return { status: 200, body: { attachments: list } };
  });

  router.on("GET", "/attachment", (ctx) => {
    const { person } = signedIn(services, ctx);
    const record = state.attachments.get(ctx.query.get("id") ?? "");
    const item = record ? state.items.get(record.itemId) : undefined;
    if (!record || !item || !canRead(state, item, person))
      throw new HttpError(404, "That file is not available.", "not_found");
    return { status: 200, raw: { data: record.data, contentType: record.contentType } };
  });

  router.on("POST", "/reply-receipts", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    const ids = textList(body.eventIds, "eventIds", 100);
    const kind = body.kind;
    if (kind !== "delivered" && kind !== "read") throw new HttpError(422, "That receipt kind is not known.", "invalid");
    const accepted: string[] = [];
    let changed = false;
    for (const eventId of ids) {
      const stored = state.events.find((e) => e.event.id === eventId && e.event.kind === "reply");
      const item = stored ? state.items.get(stored.event.itemId) : undefined;
      if (!stored || !item || stored.event.actorId === person.id || !canRead(state, item, person)) continue;
      accepted.push(eventId);
      const sets = kind === "read" ? [state.received, state.read] : [state.received];
      for (const map of sets) {
        const set = map.get(eventId) ?? new Set<string>();
        if (!set.has(person.id)) changed = true;
        set.add(person.id);
        map.set(eventId, set);
      }
      const times = state.receiptTimes.get(eventId) ?? { deliveredAt: null, readAt: null };
      times.deliveredAt ??= state.nowIso();
      if (kind === "read") times.readAt ??= state.nowIso();
      state.receiptTimes.set(eventId, times);
    }
    if (changed) {
      state.tick();
      services.live.bump(person.companyId);
    }
    return { status: 200, body: { accepted, changed } };
  });

  router.on("GET", "/ai-budget", (ctx) => {
    const { person } = signedIn(services, ctx);
    if (!person.isAdmin) throw new HttpError(403, "Only company admins can see the AI budget.", "admin_only");
    const budget = state.aiBudget.get(person.companyId) ?? { paused: false, reason: null };
    return { status: 200, body: { matching: { ...budget } } };
  });

  router.on("GET", "/badge", (ctx) => {
    const { person } = signedIn(services, ctx);
    let count = 0;
    for (const item of state.items.values()) {
      if (item.companyId !== person.companyId || item.state !== "open") continue;
      if (item.ownerId === person.id || (item.ownerId == null && (item.eligibleOwnerIds ?? []).includes(person.id)))
        count++;
    }
    return { status: 200, body: { count } };
  });

  router.on("POST", "/presence", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    state.presence.set(`${person.companyId}:${person.id}`, { at: state.now(), active: body.active === true });
    const recent = state.now() - 120_000;
    const active: string[] = [];
    for (const p of state.companyPeople(person.companyId)) {
      const beat = state.presence.get(`${person.companyId}:${p.id}`);
      if (beat && beat.active && beat.at >= recent) active.push(p.id);
    }
    const away = state
      .companyPeople(person.companyId)
      .filter((p) => {
        const c = state.coverage.get(`${person.companyId}:${p.id}`);
        return c !== undefined && (parseInstant(c.toAt) ?? 0) > state.now();
      })
      .map((p) => p.id);
    return { status: 200, body: { active, away } };
  });

  router.on("POST", "/handoff-link", (ctx) => {
    const { person } = signedIn(services, ctx);
    const item = state.items.get(String(ctx.json().itemId ?? ""));
    if (!item || !canRead(state, item, person)) throw new HttpError(404, "That item is not available.", "not_found");
    if (item.state === "done") throw new HttpError(409, "This is closed.", "closed");
    if (item.ownerId !== person.id && !person.isAdmin)
      throw new HttpError(403, "Only the responsible person or an admin can share this.", "forbidden");
    const expiresAt = new Date(state.now() + 7 * 86_400_000).toISOString();
    return {
      status: 200,
      body: { url: `http://localhost:5173/join#${newId("handoff", state.now())}`, expiresAt, itemId: item.id },
    };
  });

  router.on("POST", "/item-assistance", (ctx) => {
    signedIn(services, ctx);
    if (!state.capabilities.itemAssistanceAvailable) {
      throw new HttpError(503, "Item assistance is not available on this service.", "unavailable");
    }
    return { status: 200, body: { text: "", partial: false } };
  });

  router.on("POST", "/items/reply/edit", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    const stored = state.events.find((e) => e.event.id === body.eventId && e.event.itemId === body.itemId);
    const item = stored ? state.items.get(stored.event.itemId) : undefined;
    if (!stored || !item || !canRead(state, item, person))
      throw new HttpError(404, "That reply is not available.", "not_found");
    if (stored.event.actorId !== person.id || stored.event.kind !== "reply")
      throw new HttpError(403, "Only the author can edit a reply.", "forbidden");
    if (item.state === "done") throw new HttpError(409, "This is closed.", "closed");
    const words = trimText(text(body.body, "body", BODY_MAX));
    if (words === "") throw new HttpError(422, "Nothing to send.", "invalid");
    if (words === stored.event.body) return { status: 200, body: { edited: false, event: stored.event } };
    stored.event = { ...stored.event, body: words, data: { ...stored.event.data, editedAt: state.nowIso() } };
    commit(services, { ...item, updatedAt: state.nowIso() }, []);
    stored.seq = state.cursor;
    return { status: 200, body: { edited: true, event: stored.event } };
  });
}

function attachmentMeta(record: {
  id: string;
  itemId: string;
  filename: string;
  bytes: number;
  contentType: string;
  uploadedAt: string;
}) {
  return {
    id: record.id,
    itemId: record.itemId,
    filename: record.filename,
    bytes: record.bytes,
    contentType: record.contentType,
    uploadedAt: record.uploadedAt,
  };
}
