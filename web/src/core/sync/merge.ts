// Merging a pull answer into the record, so that a stale server copy never overwrites newer local work.
// Pure: given the record and the answer it returns the patch; the engine applies it in one store change.
import { claim, type Item, type ItemEvent } from "@orvanet/shared";
import type { SyncResponse } from "../api/types";
import { markHeldOnly, markedHeldOnly, namesOnlyHeld, type IdIndex } from "../state/id-index";
import { prunedExamples, prunedItemRecords } from "../state/prune";
import type { AccountKey, Patch, PendingOp, ReplyDelivery, State } from "../state/types";
import { turnedDown } from "../state/operations";
import { dataOf } from "./answers";
import { accountKey } from "../records/accounts";

/** Kinds that do not protect their item's local copy from the service's. */
const UNPROTECTING: ReadonlySet<string> = new Set(["claim", "set_pin", "set_priority", "set_order", "set_reaction"]);

export interface MergeContext {
  companyId: string;
  personId: string;
  /** Versions the service returned for creates, kept until a merged cursor reaches them. */
  confirmedCreates: ReadonlyMap<string, number>;
  /** Event ids for the claim projection (its events are not kept). */
  eventId: () => string;
  /** Items whose local copy the service's replaces whatever its version (their refused work was given up). */
  yielding?: ReadonlySet<string>;
}

export interface Acknowledgement {
  id: string;
  localEventId?: string;
  acknowledgedCursor: number;
}

export interface MergeOutcome {
  patch: Patch;
  /** A local item was dropped because the person may no longer read it. */
  revocation: boolean;
  /** The pending list became shorter. */
  pendingShrank: boolean;
}

export function accountOf(ctx: Pick<MergeContext, "companyId" | "personId">): AccountKey {
  return accountKey(ctx.companyId, ctx.personId);
}

export function isOwnOp(op: PendingOp, ctx: Pick<MergeContext, "companyId" | "personId">): boolean {
  return op.companyId === ctx.companyId && op.personId === ctx.personId;
}

/** Whether an operation of this kind keeps its item's local copy from being overwritten while it is pending. */
export function protectsItem(kind: string): boolean {
  return !UNPROTECTING.has(kind);
}

/** Items whose local copy the answer must not overwrite: a pending action of this account that is not personal. */
export function protectedItemIds(
  pending: readonly PendingOp[],
  ctx: Pick<MergeContext, "companyId" | "personId">,
): Set<string> {
  const out = new Set<string>();
  for (const op of pending) if (isOwnOp(op, ctx) && protectsItem(op.kind) && !yieldsToService(op)) out.add(op.itemId);
  return out;
}

/**
 * An operation the service turned down no longer speaks for its item: the service's copy shows, and a snapshot
 * takes it even over a local copy that counts a higher version (a refused create has no service copy to show).
 */
function yieldsToService(op: PendingOp): boolean {
  return op.kind !== "create" && turnedDown(op);
}

/** Items whose local copy stands only for work the service turned down: the service's copy wins at any version. */
function yieldingItems(pending: readonly PendingOp[], ctx: MergeContext): Set<string> {
  const out = new Set<string>(ctx.yielding ?? []);
  for (const op of pending) if (isOwnOp(op, ctx) && yieldsToService(op)) out.add(op.itemId);
  return out;
}

function uniqueKept(lists: readonly (readonly string[] | undefined)[], keep: (id: string) => boolean): string[] {
  const seen = new Set<string>();
  const out: string[] = [];
  for (const list of lists) {
    if (!list) continue;
    for (const id of list) {
      if (seen.has(id) || !keep(id)) continue;
      seen.add(id);
      out.push(id);
    }
  }
  return out;
}

type Lists = { items: readonly Item[]; events: readonly ItemEvent[] };

/** How a merge through the id index changed what is held: a clean list then needs only those ids looked at. */
export interface HeldChange {
  before: Lists;
  heldBefore: (eventId: string) => boolean;
  /** The ids whose standing the merge may have changed. */
  changed: readonly string[];
}

/**
 * `old` cut to `held`, then the held ids of `extra` it lacks, each once: what `uniqueKept` gives. When `old` is clean
 * for the record before the merge, only the changed ids and `extra` are looked at. What comes out is clean for `after`.
 */
function keptIds(
  old: readonly string[] | undefined,
  extra: readonly string[] | undefined,
  held: (id: string) => boolean,
  after: Lists,
  change: HeldChange | null,
): string[] {
  let out: string[];
  if (old && change && namesOnlyHeld(old, change.before)) {
    const lost = new Set(change.changed.filter((id) => change.heldBefore(id) && !held(id)));
    out = lost.size === 0 ? old.slice() : old.filter((id) => !lost.has(id));
    if (extra) {
      // A clean list names only events held before, so only those need looking for in it.
      let inOld: Set<string> | null = null;
      const added = new Set<string>();
      for (const id of extra) {
        if (added.has(id) || !held(id)) continue;
        if (change.heldBefore(id) && (inOld ??= new Set(old)).has(id)) continue;
        added.add(id);
        out.push(id);
      }
    }
  } else {
    out = uniqueKept([old, extra], held);
  }
  markHeldOnly(out, after);
  return out;
}

/** Steps 1-2: the acknowledged operation and the person's confirmed replies leave, with their local events. */
export function settleConfirmed(
  pending: readonly PendingOp[],
  answer: SyncResponse,
  ack: Acknowledgement | null,
  ctx: MergeContext,
): { pending: PendingOp[]; leavingEvents: Set<string> } {
  const leavingEvents = new Set<string>();
  const ownReplyOps = new Map<string, string>();
  for (const event of answer.events) {
    if (event.kind !== "reply" || event.actorId !== ctx.personId) continue;
    const opId = dataOf(event).operationId;
    if (typeof opId === "string") ownReplyOps.set(opId, event.itemId);
  }
  const kept = pending.filter((op) => {
    if (ack && op.id === ack.id) {
      if (op.localEventId) leavingEvents.add(op.localEventId);
      return false;
    }
    if (op.kind === "reply" && isOwnOp(op, ctx) && ownReplyOps.get(op.id) === op.itemId) {
      if (op.localEventId) leavingEvents.add(op.localEventId);
      return false;
    }
    return true;
  });
  if (ack?.localEventId) leavingEvents.add(ack.localEventId);
  return { pending: kept, leavingEvents };
}

/** Step 3: the items the person may no longer read; none when the answer has no readable set. */
function droppedIds(
  items: readonly Item[],
  pending: readonly PendingOp[],
  answer: SyncResponse,
  ctx: MergeContext,
): Set<string> {
  const dropped = new Set<string>();
  if (!answer.readableItemIds) return dropped;
  const readable = new Set(answer.readableItemIds);
  const pendingCreates = new Set<string>();
  for (const op of pending) if (op.kind === "create" && isOwnOp(op, ctx)) pendingCreates.add(op.itemId);
  for (const item of items) {
    const kept =
      readable.has(item.id) ||
      (pendingCreates.has(item.id) && item.senderId === ctx.personId) ||
      (ctx.confirmedCreates.get(item.id) ?? -Infinity) > answer.cursor;
    if (!kept) dropped.add(item.id);
  }
  return dropped;
}

/** Step 4: the operations on dropped items leave, and the manual orders that name them. */
function pendingWithout(pending: PendingOp[], dropped: ReadonlySet<string>): PendingOp[] {
  if (dropped.size === 0) return pending;
  return pending.filter((op) => {
    if (dropped.has(op.itemId)) return false;
    if (op.kind === "set_order") {
      const ids = op.payload?.itemIds;
      if (Array.isArray(ids) && ids.some((id) => typeof id === "string" && dropped.has(id))) return false;
    }
    return true;
  });
}

/**
 * Steps 3-4: the readable set. Items the person may no longer read are dropped, with the operations on them and
 * the manual orders that name them; none is dropped when the answer has no readable set.
 */
export function applyReadable(
  items: readonly Item[],
  pending: PendingOp[],
  answer: SyncResponse,
  ctx: MergeContext,
): { localItems: readonly Item[]; dropped: Set<string>; pending: PendingOp[] } {
  const dropped = droppedIds(items, pending, answer, ctx);
  if (dropped.size === 0) return { localItems: items, dropped, pending };
  return {
    localItems: items.filter((item) => !dropped.has(item.id)),
    dropped,
    pending: pendingWithout(pending, dropped),
  };
}

interface Taken {
  /** The service copies that replace or join local ones, with any pending claim projected onto them. */
  taken: Map<string, Item>;
  claims: Map<string, PendingOp>;
  claimBases: Map<string, Item>;
}

/** The answer's items that win over the local copy `local` gives (none for a protected item). */
function takeIncoming(
  answer: SyncResponse,
  pending: readonly PendingOp[],
  ctx: MergeContext,
  guarded: ReadonlySet<string>,
  local: (itemId: string) => Item | undefined,
): Taken {
  const claims = new Map<string, PendingOp>();
  for (const op of pending)
    if (op.kind === "claim" && isOwnOp(op, ctx) && !op.error && !claims.has(op.itemId)) claims.set(op.itemId, op);
  const claimBases = new Map<string, Item>();
  const taken = new Map<string, Item>();
  const yielding = yieldingItems(pending, ctx);
  for (const incoming of answer.items) {
    if (guarded.has(incoming.id)) continue;
    const mine = local(incoming.id);
    if (mine && incoming.version < mine.version && !yielding.has(incoming.id)) continue;
    let next = incoming;
    const pendingClaim = claims.get(incoming.id);
    if (pendingClaim) {
      const projected = claim(incoming, {
        actorId: ctx.personId,
        companyMember: true,
        clock: { now: () => pendingClaim.at },
        eventId: ctx.eventId,
      });
      if (projected.ok) {
        next = { ...projected.item, version: incoming.version };
        claimBases.set(incoming.id, incoming);
      }
    }
    taken.set(incoming.id, next);
  }
  return { taken, claims, claimBases };
}

/** The projected claims keep the service copy they were projected onto as their base. */
function withClaimBases(pending: PendingOp[], { claims, claimBases }: Taken): PendingOp[] {
  if (claimBases.size === 0) return pending;
  return pending.map((op) => {
    const base = op.kind === "claim" && claims.get(op.itemId) === op ? claimBases.get(op.itemId) : undefined;
    return base ? { ...op, claimBase: base } : op;
  });
}

/**
 * Steps 5-6: items. A protected item keeps its local copy; a diff retains every local item, a snapshot only the
 * protected ones and those newer than it; a service copy at least as new replaces the local one, with the
 * person's pending claim projected onto it (the claim then keeps the service copy as its base).
 */
export function mergeItems(
  localItems: readonly Item[],
  pending: PendingOp[],
  answer: SyncResponse,
  ctx: MergeContext,
): { items: Item[]; heldItems: Map<string, Item>; retainedInSnapshot: Set<string>; pending: PendingOp[] } {
  const guarded = protectedItemIds(pending, ctx);
  const localById = new Map<string, Item>();
  for (const item of localItems) localById.set(item.id, item);
  const retainedInSnapshot = new Set<string>();
  if (answer.snapshot) {
    for (const item of localItems) {
      if (guarded.has(item.id) || item.version > answer.cursor) retainedInSnapshot.add(item.id);
    }
  }
  const retained = (itemId: string) => (answer.snapshot ? retainedInSnapshot.has(itemId) : localById.has(itemId));
  // A snapshot's local copies that were not retained are gone: the service's copy is taken whatever its version.
  const took = takeIncoming(answer, pending, ctx, guarded, (itemId) =>
    retained(itemId) ? localById.get(itemId) : undefined,
  );
  const { taken } = took;
  const items: Item[] = [];
  const heldItems = new Map<string, Item>();
  const place = (item: Item) => {
    if (heldItems.has(item.id)) return;
    heldItems.set(item.id, item);
    items.push(item);
  };
  for (const item of localItems) {
    const replacement = taken.get(item.id);
    if (replacement) place(replacement);
    else if (retained(item.id)) place(item);
  }
  if (taken.size > 0) for (const item of taken.values()) place(item);
  return { items, heldItems, retainedInSnapshot, pending: withClaimBases(pending, took) };
}

/** The answer's events by id (the last copy of an id wins, in the place of the first) and its created event by item. */
function answerEvents(answer: SyncResponse): {
  incomingEvents: Map<string, ItemEvent>;
  answerCreated: Map<string, string>;
} {
  const answerCreated = new Map<string, string>();
  const incomingEvents = new Map<string, ItemEvent>();
  for (const event of answer.events) {
    if (event.kind === "created") answerCreated.set(event.itemId, event.id);
    incomingEvents.set(event.id, event);
  }
  return { incomingEvents, answerCreated };
}

/**
 * The routing a device guessed when it sent a request, named by the request's local created event: it stands only
 * until the service's own account of the sending arrives, and leaves with that created event.
 */
function routingGuessOf(event: ItemEvent): string | null {
  const id = dataOf(event).routingGuessId;
  return typeof id === "string" ? id : null;
}

/** The device's routing guesses that leave with the created events the service's answer supersedes. */
function guessesLeaving(events: readonly ItemEvent[], superseded: (created: ItemEvent) => boolean): Set<string> {
  const gone = new Set<string>();
  for (const event of events) {
    const guess = event.kind === "created" ? routingGuessOf(event) : null;
    if (guess !== null && superseded(event)) gone.add(guess);
  }
  return gone;
}

/**
 * Step 7: events. A created event carrying the service's request hash wins over other local ones; a snapshot keeps
 * only the local events of retained items; each answer event replaces or adds by id, and an answer's created
 * event replaces any other of its item. A created event that gives way takes its routing guess with it.
 */
export function mergeEvents(
  events: readonly ItemEvent[],
  answer: SyncResponse,
  leaving: {
    leavingEvents: ReadonlySet<string>;
    dropped: ReadonlySet<string>;
    retainedInSnapshot: ReadonlySet<string>;
  },
): ItemEvent[] {
  const { leavingEvents, dropped, retainedInSnapshot } = leaving;
  const withHash = new Set<string>();
  for (const event of events) {
    if (event.kind === "created" && typeof dataOf(event).requestHash === "string") withHash.add(event.itemId);
  }
  const { incomingEvents, answerCreated } = answerEvents(answer);
  const superseded = (created: ItemEvent) => {
    if (withHash.has(created.itemId) && typeof dataOf(created).requestHash !== "string") return true;
    const fromAnswer = answerCreated.get(created.itemId);
    return fromAnswer !== undefined && fromAnswer !== created.id;
  };
  const guessesGone = guessesLeaving(events, superseded);
  const eventsOut: ItemEvent[] = [];
  const replaced = new Set<string>();
  for (const event of events) {
    if (leavingEvents.has(event.id) || dropped.has(event.itemId) || guessesGone.has(event.id)) continue;
    if (answer.snapshot && !retainedInSnapshot.has(event.itemId)) continue;
    if (event.kind === "created" && superseded(event)) continue;
    const replacement = incomingEvents.size > 0 ? incomingEvents.get(event.id) : undefined;
    if (replacement) {
      if (replaced.has(event.id)) continue;
      replaced.add(event.id);
      eventsOut.push(replacement);
    } else {
      eventsOut.push(event);
    }
  }
  for (const event of incomingEvents.values()) {
    if (replaced.has(event.id)) continue;
    replaced.add(event.id);
    eventsOut.push(event);
  }
  return eventsOut;
}

/** Step 8: reply delivery, naming only held events; absent ids lists keep the old record's, cut to what is held. */
export function mergeReplyDelivery(
  state: State,
  answer: SyncResponse,
  account: AccountKey,
  held: (eventId: string) => boolean,
  after: Lists = { items: [], events: [] },
  change: HeldChange | null = null,
): Patch {
  const old = state.replyDelivery?.account === account ? state.replyDelivery : undefined;
  const kept = (list: readonly string[] | undefined, extra?: readonly string[]) =>
    keptIds(list, extra, held, after, change);
  if (answer.replyReceipts) {
    const replyIds = answer.events.filter((e) => e.kind === "reply").map((e) => e.id);
    const delivery: ReplyDelivery = {
      account,
      ownReplyFrameVersion: answer.snapshot ? 1 : (old?.ownReplyFrameVersion ?? 0),
      confirmedIds: kept(old?.confirmedIds, replyIds),
      receivedIds: kept(old?.receivedIds, answer.receivedReplyIds),
      readIds: kept(old?.readIds, answer.readReplyIds),
      readRequests: kept(old?.readRequests),
      receipts: answer.replyReceipts.filter((r) => held(r.replyEventId)),
    };
    return { replyDelivery: delivery };
  }
  if (!old) return {};
  // Without the answer's lists a repeated id stays repeated, so only a clean list goes the short way.
  const cut = (list: readonly string[]) => (markedHeldOnly(list) ? kept(list) : list.filter(held));
  return {
    replyDelivery: {
      ...old,
      confirmedIds: cut(old.confirmedIds),
      receivedIds: cut(old.receivedIds),
      readIds: cut(old.readIds),
      readRequests: cut(old.readRequests),
      receipts: old.receipts.filter((r) => held(r.replyEventId)),
    },
  };
}

/** Step 9: the rest of the record, from the lists the answer carries; what it leaves out stays, cut to what is held. */
export function mergeRecordRest(
  state: State,
  answer: SyncResponse,
  ctx: MergeContext,
  heldItem: (itemId: string) => Item | undefined,
  held: (eventId: string) => boolean,
): Patch {
  const account = accountOf(ctx);
  const patch: Patch = {};
  const runnable = (itemId: string) => {
    const item = heldItem(itemId);
    return item !== undefined && item.visibility !== "private";
  };
  if (answer.agentRuns) {
    patch.agentRuns = { account, runs: answer.agentRuns.filter((r) => runnable(r.itemId)) };
  } else if (state.agentRuns?.account === account) {
    patch.agentRuns = { account, runs: state.agentRuns.runs.filter((r) => runnable(r.itemId)) };
  }
  if (answer.reactions) patch.reactions = answer.reactions.filter((r) => held(r.replyEventId));
  else if (state.reactions) patch.reactions = state.reactions.filter((r) => held(r.replyEventId));
  if (answer.orderedItemIds) patch.personalOrder = { ...state.personalOrder, [account]: [...answer.orderedItemIds] };
  if (answer.pinnedItemIds) patch.personalPins = { ...state.personalPins, [account]: [...answer.pinnedItemIds] };
  if (answer.notifications) {
    patch.notifications = answer.notifications.map((n) => ({ ...n }));
    patch.notificationAccount = account;
  }
  patch.cursor = answer.cursor;
  patch.meId = ctx.personId;
  if (answer.map) {
    patch.areas = answer.map.areas;
    patch.people = answer.map.people;
  }
  if (answer.settings) {
    patch.settings = answer.settings;
    if (typeof answer.settings.name === "string") patch.companyName = answer.settings.name;
    if (typeof answer.settings.timezone === "string") patch.timezone = answer.settings.timezone;
  }
  if ("companyLogoVersion" in answer) patch.companyLogoVersion = answer.companyLogoVersion ?? null;
  if (answer.subjectSplits) {
    patch.subjectSplits = {
      account,
      list: answer.subjectSplits as unknown as NonNullable<State["subjectSplits"]>["list"],
    };
  }
  if (answer.placementSuggestions) patch.placements = { account, list: answer.placementSuggestions };
  return patch;
}

/** What leaves with items the person may no longer read: their files, drafts, own subject creations, examples, undo. */
export function pruneDropped(state: State, dropped: ReadonlySet<string>, ctx: MergeContext): Patch {
  const gone = (itemId: string) => dropped.has(itemId);
  return { ...prunedItemRecords(state, gone, ctx), ...prunedExamples(state, gone) };
}

/** The record's lists after the merge, and what they hold. */
interface Merged {
  items: Item[];
  events: ItemEvent[];
  pending: PendingOp[];
  dropped: Set<string>;
  heldItem: (itemId: string) => Item | undefined;
  held: (eventId: string) => boolean;
  change?: HeldChange;
}

/** Steps 3-7 over the whole record. */
function mergeWhole(
  state: State,
  answer: SyncResponse,
  settled: ReturnType<typeof settleConfirmed>,
  ctx: MergeContext,
): Merged {
  const access = applyReadable(state.items, settled.pending, answer, ctx);
  const merged = mergeItems(access.localItems, access.pending, answer, ctx);
  const events = mergeEvents(state.events, answer, {
    leavingEvents: settled.leavingEvents,
    dropped: access.dropped,
    retainedInSnapshot: merged.retainedInSnapshot,
  });
  let heldEvents: Set<string> | null = null;
  const held = (eventId: string) => {
    heldEvents ??= new Set(events.filter((e) => merged.heldItems.has(e.itemId)).map((e) => e.id));
    return heldEvents.has(eventId);
  };
  const heldItem = (itemId: string) => merged.heldItems.get(itemId);
  return { items: merged.items, events, pending: merged.pending, dropped: access.dropped, heldItem, held };
}

/** `list` without the entries at `positions`, in place. */
function removeAt<T>(list: T[], positions: ReadonlySet<number>): T[] {
  if (positions.size === 0) return list;
  const gone = [...positions].sort((a, b) => a - b);
  let write = gone[0]!;
  let next = 0;
  for (let read = write; read < list.length; read++) {
    if (next < gone.length && gone[next] === read) next++;
    else list[write++] = list[read]!;
  }
  list.length = write;
  return list;
}

const hasRequestHash = (event: ItemEvent) => typeof dataOf(event).requestHash === "string";

/** Items with several created events, one of them carrying the service's request hash. */
function hashedAmongSeveral(index: IdIndex, events: readonly ItemEvent[]): Set<string> {
  const out = new Set<string>();
  for (const itemId of index.multiCreated) {
    if (index.createdOf.get(itemId)!.some((eventId) => hasRequestHash(events[index.eventAt.get(eventId)!]!)))
      out.add(itemId);
  }
  return out;
}

/**
 * Steps 3-7 of a snapshot through the record's id index: the same rules as over the whole record, with the local
 * copies and events looked up by position instead of indexed again.
 */
function mergeReplacing(
  state: State,
  index: IdIndex,
  answer: SyncResponse,
  settled: ReturnType<typeof settleConfirmed>,
  ctx: MergeContext,
): Merged {
  const dropped = droppedIds(state.items, settled.pending, answer, ctx);
  const pending = pendingWithout(settled.pending, dropped);
  const guarded = protectedItemIds(pending, ctx);
  const retained = new Set<string>();
  for (const item of state.items) {
    if (!dropped.has(item.id) && (guarded.has(item.id) || item.version > answer.cursor)) retained.add(item.id);
  }
  const localItem = (itemId: string) => (retained.has(itemId) ? state.items[index.itemAt.get(itemId)!] : undefined);
  const took = takeIncoming(answer, pending, ctx, guarded, localItem);
  const { taken } = took;
  const items: Item[] = [];
  for (const item of state.items) {
    if (dropped.has(item.id)) continue;
    const replacement = taken.get(item.id);
    if (replacement) items.push(replacement);
    else if (retained.has(item.id)) items.push(item);
  }
  for (const [itemId, item] of taken) if (!index.itemAt.has(itemId) || dropped.has(itemId)) items.push(item);

  const { incomingEvents, answerCreated } = answerEvents(answer);
  const local = state.events;
  const hashedItems = hashedAmongSeveral(index, local);
  const superseded = (created: ItemEvent) => {
    if (hashedItems.has(created.itemId) && !hasRequestHash(created)) return true;
    const fromAnswer = answerCreated.get(created.itemId);
    return fromAnswer !== undefined && fromAnswer !== created.id;
  };
  const guessesGone = guessesLeaving(local, superseded);
  const survives = (event: ItemEvent) => {
    if (settled.leavingEvents.has(event.id) || !retained.has(event.itemId) || guessesGone.has(event.id)) return false;
    return event.kind !== "created" || !superseded(event);
  };
  const survivor = (eventId: string) => {
    const at = index.eventAt.get(eventId);
    return at === undefined || !survives(local[at]!) ? undefined : local[at];
  };
  const events: ItemEvent[] = [];
  for (const event of local) if (survives(event)) events.push(incomingEvents.get(event.id) ?? event);
  for (const [eventId, event] of incomingEvents) if (!survivor(eventId)) events.push(event);

  const heldItem = (itemId: string) => taken.get(itemId) ?? localItem(itemId);
  const held = (eventId: string) => {
    const event = incomingEvents.get(eventId) ?? survivor(eventId);
    return event !== undefined && heldItem(event.itemId) !== undefined;
  };
  return { items, events, pending: withClaimBases(pending, took), dropped, heldItem, held };
}

/**
 * Steps 3-7 of a diff through the record's id index: the same rules as over the whole record, looking only at the
 * ids the answer carries, the pending operations, the leaving events, items with several created events and, when
 * the answer has a readable set, the ids it no longer names. The lists are copied and patched in place.
 */
function mergeIndexed(
  state: State,
  index: IdIndex,
  answer: SyncResponse,
  settled: ReturnType<typeof settleConfirmed>,
  ctx: MergeContext,
): Merged {
  const dropped = droppedIds(state.items, settled.pending, answer, ctx);
  const pending = pendingWithout(settled.pending, dropped);
  const localItem = (itemId: string) => {
    const at = index.itemAt.get(itemId);
    return at === undefined || dropped.has(itemId) ? undefined : state.items[at];
  };
  const took = takeIncoming(answer, pending, ctx, protectedItemIds(pending, ctx), localItem);

  const items = state.items.slice();
  const joining: Item[] = [];
  for (const [itemId, item] of took.taken) {
    if (localItem(itemId)) items[index.itemAt.get(itemId)!] = item;
    else joining.push(item);
  }
  const droppedAt = new Set<number>();
  for (const itemId of dropped) droppedAt.add(index.itemAt.get(itemId)!);
  removeAt(items, droppedAt);
  for (const item of joining) items.push(item);

  const { incomingEvents, answerCreated } = answerEvents(answer);
  const local = state.events;
  const leaving = new Set<number>();
  const leave = (eventId: string) => {
    const at = index.eventAt.get(eventId);
    if (at !== undefined) leaving.add(at);
  };
  for (const eventId of settled.leavingEvents) leave(eventId);
  if (dropped.size > 0) local.forEach((event, at) => dropped.has(event.itemId) && leaving.add(at));
  const hashed = (eventId: string) => hasRequestHash(local[index.eventAt.get(eventId)!]!);
  const leaveCreated = (eventId: string) => {
    leave(eventId);
    const guess = routingGuessOf(local[index.eventAt.get(eventId)!]!);
    if (guess !== null) leave(guess);
  };
  for (const itemId of hashedAmongSeveral(index, local)) {
    for (const eventId of index.createdOf.get(itemId)!) if (!hashed(eventId)) leaveCreated(eventId);
  }
  for (const [itemId, kept] of answerCreated) {
    for (const eventId of index.createdOf.get(itemId) ?? []) if (eventId !== kept) leaveCreated(eventId);
  }
  const events = local.slice();
  const joiningEvents: ItemEvent[] = [];
  for (const [eventId, event] of incomingEvents) {
    const at = index.eventAt.get(eventId);
    if (at !== undefined && !leaving.has(at)) events[at] = event;
    else joiningEvents.push(event);
  }
  removeAt(events, leaving);
  for (const event of joiningEvents) events.push(event);

  const heldItem = (itemId: string) => took.taken.get(itemId) ?? localItem(itemId);
  const held = (eventId: string) => {
    let event = incomingEvents.get(eventId);
    if (!event) {
      const at = index.eventAt.get(eventId);
      event = at === undefined || leaving.has(at) ? undefined : local[at];
    }
    return event !== undefined && heldItem(event.itemId) !== undefined;
  };
  const changed = [...incomingEvents.keys()];
  for (const at of leaving) changed.push(local[at]!.id);
  const change: HeldChange = {
    before: { items: state.items, events: state.events },
    heldBefore: (eventId) => {
      const at = index.eventAt.get(eventId);
      return at !== undefined && index.itemAt.has(local[at]!.itemId);
    },
    changed,
  };
  return { items, events, pending: withClaimBases(pending, took), dropped, heldItem, held, change };
}

/**
 * The merge of one answer. Null when the answer is older than the acknowledgement it should confirm (read lag):
 * it is then ignored entirely. A list the answer leaves out means "unchanged", in a diff and in a snapshot.
 * With the record's id index, a diff costs what it carries rather than what the record holds, and a snapshot
 * indexes only the answer.
 */
export function mergeSnapshot(
  state: State,
  answer: SyncResponse,
  ack: Acknowledgement | null,
  ctx: MergeContext,
  index: IdIndex | null = null,
): MergeOutcome | null {
  if (ack && answer.cursor < ack.acknowledgedCursor) return null;
  const settled = settleConfirmed(state.pending, answer, ack, ctx);
  const indexed = index !== null && index.items === state.items && index.events === state.events;
  const merged = !indexed
    ? mergeWhole(state, answer, settled, ctx)
    : answer.snapshot
      ? mergeReplacing(state, index, answer, settled, ctx)
      : mergeIndexed(state, index, answer, settled, ctx);
  const revocation = merged.dropped.size > 0;
  // Receipts, reactions and runs only ever name held things.
  const patch: Patch = {
    items: merged.items,
    events: merged.events,
    pending: merged.pending,
    ...mergeReplyDelivery(
      state,
      answer,
      accountOf(ctx),
      merged.held,
      { items: merged.items, events: merged.events },
      merged.change ?? null,
    ),
    ...mergeRecordRest(state, answer, ctx, merged.heldItem, merged.held),
    ...(revocation ? { privacyCleanupPending: true, ...pruneDropped(state, merged.dropped, ctx) } : {}),
  };
  return { patch, revocation, pendingShrank: merged.pending.length < state.pending.length };
}
