// Sending one operation, by kind. Never rejects: every failure becomes an outcome the loop acts on.
import { AnswerTooLarge, ApiError, finalRefusal } from "../api/request";
import { uploadBoundMs } from "../api/endpoints";
import type { CreateItemInput, OpsAnswer, Session, SyncResponse, WireOp } from "../api/types";
import { copy } from "../../copy";
import type { Item } from "@orvanet/shared";
import type { ConnectionStatus, PendingOp } from "../state/types";
import { isRecord, readCreateResult, readOpsAnswer } from "./answers";
import type { ConnectedDeps, SyncStore } from "./deps";
import type { Acknowledgement } from "./merge";
import { accountKey } from "../records/accounts";

/** No answer within the watchdog's bound. */
export class NoAnswer extends Error {
  constructor() {
    super("The service did not answer in time.");
    this.name = "NoAnswer";
  }
}

/** An answer refused by its checks, or for its size before it was read: the service answered, but not usably. */
export function refusedWhole(error: unknown): boolean {
  return error instanceof UnreadableAnswer || error instanceof AnswerTooLarge;
}

/** A fault on this side (a saved action that cannot be sent as it is): retrying the same thing cannot help. */
export class LocalFault extends Error {
  constructor(message = "A saved action could not be read.") {
    super(message);
    this.name = "LocalFault";
  }
}

/**
 * An answer that fails its checks: refused whole, like a failed request. The service (or something between) is
 * at fault, not the action, which goes again later.
 */
export class UnreadableAnswer extends Error {
  constructor(message = "The service's answer could not be read.") {
    super(message);
    this.name = "UnreadableAnswer";
  }
}

export type SendOutcome =
  | { kind: "stopped"; again?: boolean }
  | { kind: "unauthorized"; again?: boolean }
  /**
   * Left in place to be sent again: no answer at all, an answer that asks for patience (408, 429, 5xx), one
   * refused by its checks, or (`quiet`) one that named no result for it.
   */
  | { kind: "retry"; failure: "unanswered" | "answered" | "unreadable"; quiet?: boolean; again?: boolean }
  | { kind: "failed"; again?: boolean }
  /** A create waiting for the sender's choice of subject. */
  | { kind: "clarify"; again?: boolean }
  /** A create that will go again at once with the subject chosen while it was on its way. */
  | { kind: "kept"; again?: boolean }
  | { kind: "routed"; again?: boolean }
  | { kind: "uploaded"; again?: boolean }
  /**
   * Applied or duplicate: merge these changes (null: pull a snapshot) with the operation as acknowledgement;
   * `since` is the cursor the request sent, when it sent one.
   */
  | { kind: "merge"; sync: SyncResponse | null; ack: Acknowledgement; since?: number; again?: boolean };

export interface Refusal {
  serviceItem?: Item;
}

export interface SendContext {
  deps: ConnectedDeps;
  store: SyncStore;
  session: Session;
  alive: () => boolean;
  setStatus: (status: ConnectionStatus) => void;
  /** Fails an operation; `refusal` when the service itself turned it down, with its copy of the item if given. */
  fail: (opId: string, text: string, refusal?: Refusal) => void;
  confirmCreate: (itemId: string, version: number) => void;
  /**
   * The request within its bound; unless `slowByNature`, one still unanswered after 2.5 s has the service's
   * health asked (an upload of a whole file takes its time, and a health check beside it would only compete).
   */
  within: <T>(promise: Promise<T>, ms: number, slowByNature?: boolean) => Promise<T>;
}

/** Watchdog bounds: a request that has not settled by then counts as unanswered and frees the loop. */
export const REQUEST_BOUND_MS = 45_000;
export const UPLOAD_BOUND_MS = 150_000;

function current(ctx: SendContext, opId: string): PendingOp | undefined {
  return ctx.store.get().pending.find((o) => o.id === opId);
}

export async function sendOperation(ctx: SendContext, op: PendingOp): Promise<SendOutcome> {
  if (!isRecord(op.payload)) {
    ctx.fail(op.id, copy.core.actionIncomplete);
    return { kind: "failed" };
  }
  try {
    if (op.kind === "attachment") return await sendAttachment(ctx, op);
    if (op.kind === "create") return await sendCreate(ctx, op);
    return await sendOps(ctx, op);
  } catch (error) {
    if (!ctx.alive()) return { kind: "stopped" };
    if (error instanceof ApiError) {
      if (error.status === 401) return { kind: "unauthorized" };
      if (finalRefusal(error.status)) {
        ctx.setStatus("online");
        ctx.fail(op.id, error.message, {});
        return { kind: "failed" };
      }
      return { kind: "retry", failure: "answered" };
    }
    if (refusedWhole(error)) return { kind: "retry", failure: "unreadable" };
    if (error instanceof LocalFault) {
      ctx.fail(op.id, copy.core.actionIncomplete);
      return { kind: "failed" };
    }
    return { kind: "retry", failure: "unanswered" };
  }
}

async function sendAttachment(ctx: SendContext, op: PendingOp): Promise<SendOutcome> {
  let file: Blob & { name: string };
  try {
    file = ctx.deps.decodeFile(op.payload);
  } catch {
    throw new LocalFault("The stored file does not decode.");
  }
  // The request itself fails after a stretch without progress; this bound only catches one that never settles.
  const bound = Math.max(UPLOAD_BOUND_MS, uploadBoundMs(file.size) + REQUEST_BOUND_MS);
  await ctx.within(ctx.deps.uploadAttachment(ctx.session.token, op.itemId, file, op.id), bound, true);
  if (!ctx.alive()) return { kind: "stopped" };
  ctx.setStatus("online");
  const state = ctx.store.get();
  ctx.store.set({
    pending: state.pending.filter((o) => o.id !== op.id),
    ...(state.localFiles
      ? { localFiles: state.localFiles.map((f) => (f.id === op.id ? { ...f, uploaded: true } : f)) }
      : {}),
  });
  return { kind: "uploaded" };
}

function createInput(op: PendingOp): CreateItemInput {
  const p = op.payload!;
  if (typeof p.body !== "string") throw new LocalFault();
  const input: CreateItemInput = {
    visibility: p.visibility === "private" ? "private" : "public",
    id: op.itemId,
    body: p.body,
    urgent: p.urgent === true,
    clarifyingAreaId: typeof p.clarifyingAreaId === "string" ? p.clarifyingAreaId : null,
  };
  if (p.dueAt === null) input.dueAt = null;
  else if (typeof p.dueAt === "string") input.dueAt = p.dueAt;
  if (typeof p.deliverAt === "string") input.deliverAt = p.deliverAt;
  return input;
}

async function sendCreate(ctx: SendContext, op: PendingOp): Promise<SendOutcome> {
  const raw = await ctx.within(ctx.deps.createItem(ctx.session.token, createInput(op)), REQUEST_BOUND_MS);
  if (!ctx.alive()) return { kind: "stopped" };
  const answer = readCreateResult(raw);
  // Another item than the one sent is no answer to this create.
  if (!answer || (answer.kind !== "refused" && answer.kind !== "clarify" && answer.item.id !== op.itemId)) {
    throw new UnreadableAnswer();
  }
  ctx.setStatus("online");
  if (answer.kind === "refused") {
    ctx.fail(op.id, answer.reason || copy.err.generic, {});
    return { kind: "failed" };
  }
  // The sender may have chosen a subject while the create was on its way: read the operation afresh.
  const now = current(ctx, op.id);
  const state = ctx.store.get();
  if (answer.kind === "clarify") {
    if (!now) return { kind: "clarify" };
    const { routeAfterCreate, error: _error, clarification: _clarification, ...rest } = now;
    if (routeAfterCreate !== undefined) {
      const next: PendingOp = { ...rest, payload: { ...rest.payload, clarifyingAreaId: routeAfterCreate } };
      ctx.store.set({ pending: state.pending.map((o) => (o.id === op.id ? next : o)) });
      return { kind: "kept", again: true };
    }
    const next: PendingOp = { ...rest, clarification: { question: answer.question, options: answer.options } };
    ctx.store.set({ pending: state.pending.map((o) => (o.id === op.id ? next : o)) });
    return { kind: "clarify" };
  }
  const item = answer.item;
  ctx.confirmCreate(item.id, item.version);
  const pending = state.pending.filter((o) => o.id !== op.id);
  const chosen = now?.routeAfterCreate;
  if (chosen !== undefined && chosen !== item.areaId) {
    pending.push({
      id: ctx.deps.id("op"),
      itemId: item.id,
      kind: "reassign",
      at: new Date(ctx.deps.now()).toISOString(),
      companyId: ctx.session.companyId,
      personId: ctx.session.personId,
      payload: { areaId: chosen },
    });
  }
  ctx.store.set({ items: state.items.map((i) => (i.id === item.id ? item : i)), pending });
  return { kind: "routed" };
}

function wireOp(op: PendingOp): WireOp {
  const payload = { ...op.payload };
  // The draft stays on the device, so that a failed reply can be put back into the composer.
  if (op.kind === "reply") delete payload.draft;
  return { id: op.id, itemId: op.itemId, kind: op.kind, payload, clientAt: op.at };
}

async function sendOps(ctx: SendContext, op: PendingOp): Promise<SendOutcome> {
  const { companyId, personId } = ctx.session;
  let answer: OpsAnswer;
  let since: number | undefined;
  if (op.acknowledged) {
    answer = { results: [{ id: op.id, status: "duplicate" }], cursor: ctx.store.get().cursor };
  } else {
    const state = ctx.store.get();
    since =
      state.meId === personId && state.replyDelivery?.account === accountKey(companyId, personId)
        ? state.cursor
        : undefined;
    const raw = await ctx.within(ctx.deps.pushOps(ctx.session.token, [wireOp(op)], since), REQUEST_BOUND_MS);
    if (!ctx.alive()) return { kind: "stopped" };
    const read = readOpsAnswer(raw);
    if (!read) throw new UnreadableAnswer();
    ctx.setStatus("online");
    answer = read;
  }
  const result = answer.results.find((r) => r.id === op.id);
  if (!result) return { kind: "retry", failure: "answered", quiet: true };

  if (result.status === "applied" || result.status === "duplicate") {
    const acknowledgedCursor = op.acknowledgedCursor ?? answer.cursor;
    if (!answer.sync && !op.acknowledged) {
      // The service has it: a lost pull must not make it go twice.
      const state = ctx.store.get();
      ctx.store.set({
        pending: state.pending.map((o) =>
          o.id === op.id ? { ...o, acknowledged: true, acknowledgedCursor: answer.cursor } : o,
        ),
      });
    }
    const ack: Acknowledgement = { id: op.id, acknowledgedCursor };
    if (op.localEventId !== undefined) ack.localEventId = op.localEventId;
    return { kind: "merge", sync: answer.sync ?? null, ack, ...(since !== undefined ? { since } : {}) };
  }

  ctx.fail(op.id, result.reason || copy.core.itemChanged, result.item ? { serviceItem: result.item } : {});
  if (result.item) {
    const others = ctx.store.get().pending.some((o) => o.itemId === op.itemId && o.id !== op.id);
    if (op.kind === "claim" || !others) ctx.store.applyItem(result.item, [], null, false);
  }
  return { kind: "failed" };
}
