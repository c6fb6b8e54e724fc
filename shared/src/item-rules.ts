// The item state machine: every change of an item goes through one of these pure rules.
// A rule never throws and never mutates; it returns the next item with its new events, or a refusal.
import {
  BODY_MAX,
  DAY_MS,
  isFullDateTime,
  OUTCOME_MAX,
  parseInstant,
  REOPEN_REASON_MAX,
  REOPEN_WINDOW_MS,
  trimText,
  type Item,
  type ItemEvent,
  type ItemEventKind,
  type ItemType,
} from "./records";
import { actualDueAt } from "./queue";

export interface Clock {
  now(): string;
}

export interface ActionContext {
  actorId: string | null;
  companyMember: boolean;
  clock: Clock;
  eventId: () => string;
}

export type Result = { ok: true; item: Item; events: ItemEvent[] } | { ok: false; reason: string };

export interface HandOffTarget {
  areaId: string | null;
  ownerIds: string[];
  fallbackId: string | null;
  label: string;
}

export const systemClock: Clock = { now: () => new Date().toISOString() };

// ---------------------------------------------------------------------------
// Building blocks

function refuse(reason: string): Result {
  return { ok: false, reason };
}

function unchanged(item: Item): Result {
  return { ok: true, item, events: [] };
}

function advance(item: Item, changes: Partial<Item>, ctx: ActionContext): Item {
  return { ...item, ...changes, version: item.version + 1, updatedAt: ctx.clock.now() };
}

function arriveNow(ctx: ActionContext): Pick<Item, "state" | "deliverAt" | "deliveredAt"> {
  const at = ctx.clock.now();
  return { state: "open", deliverAt: at, deliveredAt: at };
}

interface EventParts {
  body?: string | null;
  data?: Record<string, unknown>;
  /** The system acts: the event names no person. */
  system?: boolean;
}

function event(item: Item, kind: ItemEventKind, ctx: ActionContext, parts: EventParts = {}): ItemEvent {
  return {
    id: ctx.eventId(),
    itemId: item.id,
    actorId: parts.system ? null : ctx.actorId,
    kind,
    body: parts.body ?? null,
    data: parts.data ?? {},
    createdAt: ctx.clock.now(),
  };
}

function done(next: Item, ...events: ItemEvent[]): Result {
  return { ok: true, item: next, events };
}

function isOwner(item: Item, actorId: string | null): boolean {
  return actorId != null && actorId === item.ownerId;
}

function isSender(item: Item, actorId: string | null): boolean {
  return actorId != null && actorId === item.senderId;
}

/** Trimmed text, or null when the value is not text at all. */
function trimmed(value: unknown): string | null {
  return typeof value === "string" ? trimText(value) : null;
}

function ids(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === "string") : [];
}

function nowMs(ctx: ActionContext): number {
  return parseInstant(ctx.clock.now()) ?? NaN;
}

// ---------------------------------------------------------------------------
// Delivery and closing

export function deliver(item: Item, ctx: ActionContext): Result {
  if (item.state !== "scheduled") return refuse("Only a scheduled item can be delivered.");
  const next = advance(item, { state: "open", deliveredAt: ctx.clock.now() }, ctx);
  return done(next, event(next, "delivered", ctx, { system: true }));
}

export function markDone(item: Item, outcome: string | null, ctx: ActionContext): Result {
  if (item.state === "done") return unchanged(item);
  if (item.state !== "open" && item.state !== "snoozed") return refuse("This item has not been delivered yet.");
  const actor = ctx.actorId;
  if (!(isOwner(item, actor) || (isSender(item, actor) && item.type !== "decision"))) {
    return refuse("Only the owner can close this.");
  }
  // Anything but text (a malformed call) counts as no outcome.
  const given = typeof outcome === "string" ? outcome : null;
  const line = given === null ? null : trimText(given);
  if (item.type === "decision" && !line) return refuse("A decision needs one line saying what was decided.");
  if (given !== null && given.length > OUTCOME_MAX) {
    return refuse(`Keep the outcome under ${OUTCOME_MAX} characters.`);
  }
  const next = advance(
    item,
    { state: "done", closedAt: ctx.clock.now(), outcome: line ?? item.outcome, snoozedUntil: null },
    ctx,
  );
  return done(next, event(next, "closed", ctx, { body: line }));
}

export function withdraw(item: Item, ctx: ActionContext): Result {
  if (!isSender(item, ctx.actorId)) return refuse("Only the person who sent this can withdraw it.");
  if (item.state === "done") return unchanged(item);
  const changes: Partial<Item> = { state: "done", closedAt: ctx.clock.now() };
  if (item.type === "decision" && !trimmed(item.outcome)) changes.outcome = "Withdrawn";
  const next = advance(item, changes, ctx);
  return done(next, event(next, "closed", ctx, { data: { withdrawn: true } }));
}

export function canReopenItem(item: Item, actorId: string | null, now: string): boolean {
  if (!isSender(item, actorId) || item.state !== "done" || item.hasReopened) return false;
  const closed = parseInstant(item.closedAt);
  const t = parseInstant(now);
  if (closed === null || t === null) return false;
  const since = t - closed;
  return since >= 0 && since <= REOPEN_WINDOW_MS;
}

export function reopen(item: Item, reason: string, ctx: ActionContext): Result {
  const why = trimmed(reason) ?? "";
  if (why === "") return refuse("Add a reason for reopening.");
  if (why.length > REOPEN_REASON_MAX) return refuse(`Keep the reason under ${REOPEN_REASON_MAX} characters.`);
  if (item.state !== "done") return refuse("This is still open.");
  if (!isSender(item, ctx.actorId)) return refuse("Only the person who sent this can reopen it.");
  if (item.hasReopened) return refuse("This has been reopened once. That is the limit.");
  if (item.closedAt == null) return refuse("This item has no close time.");
  const now = ctx.clock.now();
  const closed = parseInstant(item.closedAt);
  const t = parseInstant(now);
  if (closed !== null && t !== null && (t - closed) / DAY_MS > 7) {
    return refuse("This closed more than seven days ago. Send a new one.");
  }
  if (!canReopenItem(item, ctx.actorId, now)) return refuse("This cannot be reopened now.");
  // Work closed while nobody held it (withdrawn before routing, or sent back) goes back to
  // waiting for a subject; "open" with nobody to claim it would strand it.
  const held = item.ownerId == null && ids(item.eligibleOwnerIds).length === 0;
  const next = advance(item, { state: held ? "needs_routing" : "open", closedAt: null, hasReopened: true }, ctx);
  return done(next, event(next, "reopened", ctx, { body: why }));
}

// ---------------------------------------------------------------------------
// Conversation

export function reply(item: Item, body: string, ctx: ActionContext): Result {
  if (item.state === "done") return refuse("This is closed.");
  const actor = ctx.actorId;
  if (!(isOwner(item, actor) || isSender(item, actor) || (ctx.companyMember && actor != null))) {
    return refuse("Only people in this company can reply.");
  }
  const text = trimmed(body) ?? "";
  if (text === "") return refuse("Nothing to send.");
  if (text.length > BODY_MAX) return refuse(`Keep a reply under ${BODY_MAX} characters.`);
  const next = advance(item, {}, ctx);
  return done(next, event(next, "reply", ctx, { body: text }));
}

// ---------------------------------------------------------------------------
// Ownership

export function canClaimItem(item: Item, actorId: string | null): boolean {
  if (typeof actorId !== "string" || actorId === "") return false;
  if (item.ownerId != null) return false;
  if (typeof item.areaId !== "string" || item.areaId === "") return false;
  if (actorId === item.senderId) return item.state === "scheduled" || item.state === "open";
  return item.state === "open" && item.deliveredAt != null && ids(item.eligibleOwnerIds).includes(actorId);
}

export function claim(item: Item, ctx: ActionContext): Result {
  const actor = ctx.actorId;
  if (item.state === "open" && isOwner(item, actor)) return unchanged(item);
  if (item.ownerId != null) return refuse("Someone else is responsible for this.");
  if (!canClaimItem(item, actor)) {
    return refuse("Only the author or an eligible subject owner can claim this routed post when it is available.");
  }
  const changes: Partial<Item> = { ownerId: actor, claimedAt: ctx.clock.now() };
  if (isSender(item, actor) && (item.state === "scheduled" || item.deliveredAt == null)) {
    Object.assign(changes, arriveNow(ctx));
  }
  const next = advance(item, changes, ctx);
  return done(next, event(next, "claimed", ctx, { data: { ownerId: actor } }));
}

export function assignUnclaimed(item: Item, toOwnerId: string, ctx: ActionContext): Result {
  if (item.type === "fyi") return refuse("An FYI is never assigned.");
  if (item.state !== "open" || item.deliveredAt == null) return refuse("Only delivered, open work can be assigned.");
  if (item.ownerId != null) return refuse("Someone is already responsible for this.");
  if (!ids(item.eligibleOwnerIds).includes(toOwnerId)) return refuse("Choose one of the subject owners.");
  const next = advance(item, { ownerId: toOwnerId, claimedAt: ctx.clock.now() }, ctx);
  return done(next, event(next, "claimed", ctx, { system: true, data: { ownerId: toOwnerId, reason: "unclaimed" } }));
}

export function handOffHeld(
  item: Item,
  target: HandOffTarget,
  _deliverAt: string,
  urgent: boolean,
  ctx: ActionContext,
): Result {
  if (item.state !== "needs_routing" && item.state !== "clarifying") {
    return refuse("Only work waiting for a subject is handed off.");
  }
  const owners = [...new Set(ids(target?.ownerIds).filter((id) => id !== ""))];
  if (owners.length === 0) return refuse("Nobody can take this.");
  const areaId = target.areaId ?? null;
  if (areaId === null && owners.length !== 1) return refuse("Without a subject the work needs exactly one owner.");
  const single = owners.length === 1 ? owners[0]! : null;
  const next = advance(
    item,
    {
      areaId,
      eligibleOwnerIds: owners,
      ownerId: single,
      claimedAt: single === null ? null : ctx.clock.now(),
      fallbackOwnerId: target.fallbackId ?? null,
      urgent: item.urgent === true || urgent === true,
      ...arriveNow(ctx),
    },
    ctx,
  );
  return done(
    next,
    event(next, "reassigned", ctx, {
      system: true,
      body: `Nobody chose a subject, so this went to ${target.label}.`,
      data: { from: null, to: single, reason: "unrouted", areaId },
    }),
  );
}

export function reassign(item: Item, toOwnerId: string | null, _deliverAt: string, ctx: ActionContext): Result {
  if (item.state !== "open" && item.state !== "snoozed") return refuse("This item is not in anyone’s queue yet.");
  if (!isOwner(item, ctx.actorId)) return refuse("Only the current owner can send this back.");
  const to = typeof toOwnerId === "string" && toOwnerId !== "" ? toOwnerId : null;
  const changes: Partial<Item> =
    to === null
      ? { state: "needs_routing", ownerId: null, eligibleOwnerIds: [], claimedAt: null }
      : { ownerId: to, eligibleOwnerIds: [to], claimedAt: ctx.clock.now(), ...arriveNow(ctx), snoozedUntil: null };
  const next = advance(item, changes, ctx);
  return done(next, event(next, "reassigned", ctx, { data: { from: item.ownerId, to, suggested: to !== null } }));
}

export function transferOwner(
  item: Item,
  toOwnerId: string,
  eligibleIds: string[],
  _deliverAt: string,
  expectedVersion: number,
  ctx: ActionContext,
): Result {
  if (item.version !== expectedVersion) return refuse("This work changed. Review its current status and try again.");
  if (!ctx.companyMember || !isOwner(item, ctx.actorId)) {
    return refuse("Only the current responsible person can transfer this work.");
  }
  if (item.state !== "open" && item.state !== "snoozed") return refuse("Only delivered work can be transferred.");
  const eligible = ids(eligibleIds);
  if (toOwnerId === ctx.actorId || !eligible.includes(toOwnerId)) {
    return refuse("Choose another active owner of this subject.");
  }
  const next = advance(
    item,
    { ownerId: toOwnerId, eligibleOwnerIds: eligible, claimedAt: null, ...arriveNow(ctx), snoozedUntil: null },
    ctx,
  );
  return done(
    next,
    event(next, "owner_transferred", ctx, { data: { from: item.ownerId, to: toOwnerId, expectedVersion } }),
  );
}

export function escalate(
  item: Item,
  toOwnerId: string,
  _deliverAt: string,
  reason: string,
  ctx: ActionContext,
): Result {
  if (item.state === "done") return refuse("This is closed.");
  if (item.type === "fyi") return refuse("An FYI never escalates.");
  if (toOwnerId === item.ownerId) return refuse("That is already the owner.");
  if (reason === "deadline_passed" && item.dueIsInferred) {
    return refuse("Nobody set this deadline, so it does not escalate.");
  }
  const previous = item.ownerId;
  const watchers = ids(item.watcherIds);
  if (previous != null && !watchers.includes(previous)) watchers.push(previous);
  const next = advance(
    item,
    {
      ownerId: toOwnerId,
      eligibleOwnerIds: [toOwnerId],
      claimedAt: ctx.clock.now(),
      watcherIds: watchers,
      ...arriveNow(ctx),
    },
    ctx,
  );
  return done(next, event(next, "escalated", ctx, { system: true, data: { from: previous, to: toOwnerId, reason } }));
}

// ---------------------------------------------------------------------------
// Type, dates and snoozing

export function retype(item: Item, type: ItemType, recomputedDueAt: string | null, ctx: ActionContext): Result {
  if (item.state === "done") return refuse("This is closed.");
  if (!isOwner(item, ctx.actorId) && !isSender(item, ctx.actorId)) {
    return refuse("Only the two people on this item can change its type.");
  }
  if (type === item.type) return unchanged(item);
  const changes: Partial<Item> = { type };
  if (item.dueIsInferred && recomputedDueAt != null) changes.dueAt = recomputedDueAt;
  const next = advance(item, changes, ctx);
  return done(next, event(next, "retyped", ctx, { data: { from: item.type, to: type } }));
}

export function changeDue(item: Item, dueAt: string, ctx: ActionContext, expectedVersion?: number): Result {
  const expected = expectedVersion ?? null;
  if (expected !== null && expected !== item.version) {
    return refuse("This work changed. Review its current date and try again.");
  }
  const due = isFullDateTime(dueAt) ? parseInstant(dueAt) : null;
  if (due === null || !(due > nowMs(ctx))) return refuse("Choose a future due date.");
  if (item.state === "done") return refuse("This is closed.");
  if (!isOwner(item, ctx.actorId) && !isSender(item, ctx.actorId)) {
    return refuse("Only the two people on this item can change the date.");
  }
  if (expected === null && !item.dueIsInferred) return refuse("This date came from the request itself.");
  const data: Record<string, unknown> = { from: actualDueAt(item), to: dueAt };
  if (expected !== null) data.expectedVersion = expected;
  const next = advance(item, { dueAt, dueIsInferred: false }, ctx);
  return done(next, event(next, "due_changed", ctx, { data }));
}

export function snooze(item: Item, until: string, reason: string, ctx: ActionContext): Result {
  if (item.state !== "open") return refuse("Only an item in your queue can be snoozed.");
  if (!isOwner(item, ctx.actorId)) return refuse("Only the owner can snooze this.");
  if (item.hasSnoozed) return refuse("You have snoozed this once. That is the limit.");
  const why = trimmed(reason) ?? "";
  if (why === "") return refuse("Say why, in a few words.");
  const back = parseInstant(until);
  if (back === null || !(back > nowMs(ctx))) return refuse("Pick a time in the future.");
  const deadline = actualDueAt(item);
  if (deadline !== null && back > parseInstant(deadline)!) return refuse("That is past the deadline.");
  const next = advance(item, { state: "snoozed", snoozedUntil: until, hasSnoozed: true }, ctx);
  return done(next, event(next, "snoozed", ctx, { body: why, data: { until } }));
}

export function wake(item: Item, ctx: ActionContext): Result {
  if (item.state !== "snoozed") return refuse("This item is not snoozed.");
  return done(advance(item, { state: "open", snoozedUntil: null }, ctx));
}

export function wakeNow(item: Item, ctx: ActionContext): Result {
  if (item.state !== "snoozed") return refuse("This item is not snoozed.");
  if (!isOwner(item, ctx.actorId)) return refuse("Only the owner can wake this.");
  const next = advance(item, { state: "open", snoozedUntil: null }, ctx);
  return done(next, event(next, "woken", ctx));
}

export function nudge(item: Item, ctx: ActionContext): Result {
  if (item.state !== "open") return refuse("Only an open item is nudged.");
  if (item.type === "fyi") return refuse("An FYI is never nudged.");
  if (item.dueIsInferred) return refuse("Nobody set this deadline, so nobody is chased about it.");
  const next = advance(item, {}, ctx);
  return done(next, event(next, "nudged", ctx, { system: true }));
}

// ---------------------------------------------------------------------------
// FYIs

export function autoCloseFyi(item: Item, ctx: ActionContext): Result {
  if (item.type !== "fyi") return refuse("Only an FYI auto-closes.");
  if (item.state === "done") return unchanged(item);
  // A delivery time that does not parse is no delivery time; NaN must not pass the age test.
  const delivered = parseInstant(item.deliveredAt);
  if (delivered === null) return refuse("This has not been delivered.");
  const age = (nowMs(ctx) - delivered) / DAY_MS;
  if (!(age >= 7)) return refuse("Not yet seven days.");
  const next = advance(item, { state: "done", closedAt: ctx.clock.now() }, ctx);
  return done(next, event(next, "closed", ctx, { system: true, data: { auto: true } }));
}

export function seenFyi(item: Item, ctx: ActionContext): Result {
  if (item.type !== "fyi") return refuse("Only an FYI closes on being seen.");
  if (item.state === "done") return unchanged(item);
  if (!isOwner(item, ctx.actorId)) return refuse("Only the recipient closes this.");
  const next = advance(item, { state: "done", closedAt: ctx.clock.now() }, ctx);
  return done(next, event(next, "closed", ctx, { data: { seen: true } }));
}
