// The client's one durable outbox and reader of the service: a loop (the tick, with its waits and refusals kept in
// connection-loop, and the watchdog) around a push part that sends one saved operation and never rejects, and a pull
// part that merges what changed.
import { ApiError, finalRefusal } from "../api/request";
import type { Session, SyncResponse } from "../api/types";
import { copy } from "../../copy";
import { en } from "../../copy/en";
import type { ConnectionStatus, OutboxWait, PendingOp, State } from "../state/types";
import { isRecord, readSyncResponse } from "./answers";
import { connectedDeps, type ConnectedDeps, type SyncStore } from "./deps";
import { chooseOperation, type Account } from "./eligibility";
import { framePatch } from "./frames";
import {
  accountOf,
  isOwnOp,
  mergeSnapshot,
  protectedItemIds,
  protectsItem,
  type Acknowledgement,
  type MergeOutcome,
} from "./merge";
import { ConnectionLoop } from "./connection-loop";
import { ReceiptSender } from "./receipt-sender";
import {
  REQUEST_BOUND_MS,
  UnreadableAnswer,
  refusedWhole,
  sendOperation,
  type Refusal,
  type SendOutcome,
} from "./push";
import { Reachability } from "./reachability";
import { within } from "./within";

export const TICK_MS = 1_000;
export const DEFAULT_POLL_MS = 15_000;
export const MIN_POLL_MS = 1_000;
export const MAX_POLL_MS = 20_000;
export { CLARIFY_RESEND_MS, REFUSALS_BEFORE_NOTICE } from "./connection-loop";
/**
 * A pull answered with a cursor below the one it sent (a service restored from a backup, a proxy, a fault)
 * brings one snapshot, so that nothing skipped stays missing; at most one such snapshot this often.
 */
export const CURSOR_FAULT_SNAPSHOT_MS = 10 * 60_000;
/**
 * How long answers older than an acknowledged operation's cursor are put down to read lag. A service that has
 * not caught up with its own cursor by then never will: its answers are taken after all.
 */
export const READ_LAG_LIMIT_MS = 10 * 60_000;
export { RECEIPT_RETRY_MS, RECEIPT_WAIT_MS } from "./receipt-sender";

/** The part of the state store the engine uses. */
export type { SyncStore } from "./deps";

export { within } from "./within";

function clampPoll(value: unknown): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return DEFAULT_POLL_MS;
  return Math.min(MAX_POLL_MS, Math.max(MIN_POLL_MS, value));
}

export class ConnectedSync {
  private stopped = true;
  private busy = false;
  private drainRequested = false;
  private lastPull = 0;
  /**
   * A merge may have passed over the service's copy of an item while the item's own operation was pending, and
   * the cursor moved past it: the next pull is a snapshot, so the copy arrives after all.
   */
  private snapshotWanted = false;
  private readonly missingAsked = new Set<string>();
  /**
   * Items whose service copy a merge passed over while their own work was pending: once none of it is pending,
   * a snapshot brings the copy (an upload, or work given up, brings no copy of its own).
   */
  private readonly passedOver = new Set<string>();
  /** Items whose refused work was given up: the next snapshot shows the service's copy of each. */
  private readonly givenUp = new Set<string>();
  private pollInterval = DEFAULT_POLL_MS;
  private readonly confirmedCreates = new Map<string, number>();
  private timer: unknown = null;
  private unsubscribe: (() => void) | null = null;
  private unsubscribeStore: (() => void) | null = null;
  private unsubscribeSaved: (() => void) | null = null;

  /** Raised by every start and stop: work that began under an older generation ends quietly. */
  private generation = 0;
  private expiredCalled = false;
  private soonTimer: unknown = null;
  /** When sends and pulls go again after a failure, and what the service refused. */
  private readonly loop: ConnectionLoop;
  private readonly reach: Reachability;
  /** When the last snapshot for a cursor below the one sent was asked for. */
  private cursorFaultAt: number | null = null;
  /** When the pull that just failed began. */
  private failedPullSince: number | null = null;
  /** Per acknowledged operation: since when answers older than its cursor have been put down to read lag. */
  private readonly lagSince = new Map<string, number>();
  /** Operations already written to disk as they are now; a retry of the same record needs no new save. */
  private savedOps = new WeakSet<PendingOp>();
  private prevPending: readonly PendingOp[] | null = null;
  private prevReadRequests: readonly string[] | undefined = undefined;
  private listeners: (() => void) | null = null;
  private linkedSnapshot: ((ids: string[]) => void) | undefined;
  private deps: ConnectedDeps = connectedDeps();
  private readonly receipts: ReceiptSender;

  constructor(
    private readonly store: SyncStore,
    private readonly session: Session,
    private readonly message: (text: string) => void,
    private readonly expired?: () => void,
    linkedSnapshot?: (ids: string[]) => void,
  ) {
    this.linkedSnapshot = linkedSnapshot;
    this.loop = new ConnectionLoop({ now: () => this.deps.now(), message, resume: () => this.resume() });
    this.receipts = new ReceiptSender({
      store,
      session,
      deps: () => this.deps,
      generation: () => this.generation,
      alive: (gen) => this.alive(gen),
      // Only work that can go now holds receipts back: not an operation set aside, nor one waiting out a failure.
      sendableNow: () => this.loop.due("send") && this.choose() !== null,
      expire: () => this.expire(false),
      answered: () => this.loop.answered(),
    });
    this.reach = new Reachability({
      deps: () => this.deps,
      alive: () => !this.stopped,
      offline: (since) => this.setStatus("offline", since),
      answered: () => this.loop.serviceBack(),
    });
  }

  private get account(): Account {
    return { companyId: this.session.companyId, personId: this.session.personId };
  }

  private alive(gen: number): boolean {
    return !this.stopped && this.generation === gen;
  }

  /** Offline since `since` (default now) when it was not offline already; an earlier start is kept. */
  private setStatus(status: ConnectionStatus, since?: number): void {
    if (this.store.get().connectionStatus === status) return;
    if (status === "offline") this.store.set({ connectionStatus: status, offlineSince: since ?? this.deps.now() });
    else this.store.set({ connectionStatus: status });
  }

  /** What waited out a failure goes now, in a tick of its own. */
  private resume(): void {
    if (this.stopped) return;
    if (this.busy) this.drainRequested = true;
    else this.soon();
  }

  // -------------------------------------------------------------------------------------------------------
  // Lifecycle

  start(): void {
    if (!this.stopped) return;
    this.deps = connectedDeps();
    this.generation++;
    const gen = this.generation;
    this.stopped = false;
    this.busy = false;
    this.drainRequested = false;
    this.loop.reset();
    this.receipts.reset();
    this.setStatus("connecting");

    within(this.deps, this.deps.capabilities(), REQUEST_BOUND_MS).then(
      (caps) => {
        if (!this.alive(gen) || !isRecord(caps)) return;
        this.pollInterval = clampPoll(caps.pollIntervalMs);
        if (caps.transport === "websocket") {
          this.unsubscribe = this.deps.live(this.deps.apiBase(), this.session.token).onBump(
            () => this.refresh(),
            (frame) => this.onFrame(frame),
            {
              // A socket that opens shows the service is back: the bump that follows pulls at once.
              opened: () => this.loop.serviceBack(),
              lost: () => this.reach.lost(),
              // Nothing heard on the open socket: offline since then, unless the service's health answers.
              silent: (since) => this.reach.silent(since),
            },
          );
        }
      },
      () => {
        // Without capabilities the engine polls every 15 s and opens no socket.
      },
    );

    // Loaded from disk, so on disk: what failed only for want of a save may go.
    this.savingWorks();
    const state = this.store.get();
    this.prevPending = state.pending;
    this.prevReadRequests = state.replyDelivery?.readRequests;
    this.unsubscribeStore = this.store.subscribe(() => this.onStoreChange());
    this.unsubscribeSaved = this.deps.onSaved(() => {
      if (!this.stopped) this.savingWorks();
    });

    const onFocus = () => this.refresh();
    const onOnline = () => {
      // The network is back: what waited out a failure may go at once.
      this.loop.clearWaits();
      this.refresh();
    };
    const onVisible = () => {
      if (this.deps.document?.visibilityState !== "hidden") this.refresh();
    };
    const { window: win, document: doc } = this.deps;
    win?.addEventListener("focus", onFocus);
    win?.addEventListener("online", onOnline);
    doc?.addEventListener("visibilitychange", onVisible);
    this.listeners = () => {
      win?.removeEventListener("focus", onFocus);
      win?.removeEventListener("online", onOnline);
      doc?.removeEventListener("visibilitychange", onVisible);
    };

    void this.tick();
    this.timer = this.deps.setInterval(() => void this.tick(), TICK_MS);
  }

  stop(): void {
    if (this.stopped) return;
    this.stopped = true;
    this.generation++;
    this.busy = false;
    if (this.timer !== null) this.deps.clearInterval(this.timer);
    if (this.soonTimer !== null) this.deps.clearTimeout(this.soonTimer);
    this.receipts.cancel();
    this.reach.cancel();
    this.timer = this.soonTimer = null;
    const close = this.unsubscribe;
    this.unsubscribe = null;
    close?.();
    this.unsubscribeStore?.();
    this.unsubscribeStore = null;
    this.unsubscribeSaved?.();
    this.unsubscribeSaved = null;
    this.listeners?.();
    this.listeners = null;
  }

  /** Add a refresh request, then tick. */
  private refresh(): void {
    if (this.stopped) return;
    this.loop.refreshAsked();
    void this.tick();
  }

  /** A tick on the current turn's end. */
  private soon(): void {
    if (this.stopped || this.soonTimer !== null) return;
    this.soonTimer = this.deps.setTimeout(() => {
      this.soonTimer = null;
      void this.tick();
    }, 0);
  }

  private onStoreChange(): void {
    if (this.stopped) return;
    const state = this.store.get();
    const readRequests = state.replyDelivery?.readRequests;
    if (readRequests !== this.prevReadRequests) {
      this.prevReadRequests = readRequests;
      this.receipts.schedule();
    }
    if (state.pending === this.prevPending) return;
    const before = new Map<string, PendingOp>();
    for (const op of this.prevPending ?? []) before.set(op.id, op);
    this.prevPending = state.pending;
    if (this.noteGivenUp(before, state.pending)) {
      if (this.busy) this.drainRequested = true;
      else this.soon();
    }
    const actionable = state.pending.some((op) => {
      if (op.localOnly) return false;
      const old = before.get(op.id);
      if (!old) return true;
      // A retried failure, or the sender's answer to a subject question.
      return (
        (old.error !== undefined && op.error === undefined) ||
        (old.clarification !== undefined && op.clarification === undefined)
      );
    });
    if (!actionable) return;
    if (this.busy) this.drainRequested = true;
    else this.soon();
  }

  /**
   * The record reached the disk: operations of this account that failed only because they could not be saved
   * lose that error, so the store change sends them (each saved once more first, as every send is).
   */
  private savingWorks(): void {
    const unsaved = new Set([copy.core.actionNotSaved, en.core.actionNotSaved]);
    const state = this.store.get();
    const stuck = (o: PendingOp) => o.error !== undefined && unsaved.has(o.error) && isOwnOp(o, this.account);
    if (!state.pending.some(stuck)) return;
    this.store.set({
      pending: state.pending.map((o) => {
        if (!stuck(o)) return o;
        const rest = { ...o };
        delete rest.error;
        return rest;
      }),
    });
  }

  /**
   * A failed operation that left the list without being sent was given up (discarded): the service's copy of its
   * item is what the person should see, so the next pull is a snapshot that takes it.
   */
  private noteGivenUp(before: ReadonlyMap<string, PendingOp>, pending: readonly PendingOp[]): boolean {
    let any = false;
    let now: Set<string> | null = null;
    for (const old of before.values()) {
      if (old.error === undefined || old.kind === "create" || !isOwnOp(old, this.account)) continue;
      now ??= new Set(pending.map((op) => op.id));
      if (now.has(old.id)) continue;
      this.givenUp.add(old.itemId);
      any = true;
    }
    if (any) this.snapshotWanted = true;
    return any;
  }

  private expire(withNotice: boolean): void {
    // Once per engine: a second call could sign out a company that was switched to meanwhile.
    if (this.expiredCalled) return;
    this.expiredCalled = true;
    if (withNotice) this.message(copy.core.signInExpiredWork);
    this.stop();
    this.expired?.();
  }

  // -------------------------------------------------------------------------------------------------------
  // The loop

  async tick(): Promise<void> {
    if (this.busy || this.stopped) return;
    const gen = this.generation;
    this.busy = true;
    this.drainRequested = false;
    this.loop.tickStarts();
    const refreshAtStart = this.loop.refreshCount;
    let progressed = false;
    try {
      if (this.store.get().privacyCleanupPending) await this.privacyCleanup(gen);
      if (!this.alive(gen)) return;

      const op = this.loop.due("send") ? this.choose() : null;
      if (op) {
        const step = await this.sendStep(op, gen);
        if (!this.alive(gen)) return;
        if (step === "expired") {
          this.expire(true);
          return;
        }
        progressed = step;
      }

      if (this.pullDue()) {
        const merged = await this.pullStep(gen);
        if (!this.alive(gen)) return;
        if (merged?.pendingShrank) progressed = true;
      }
      this.receipts.schedule();
    } catch (error) {
      if (this.alive(gen)) this.tickFailure(error);
    } finally {
      if (this.generation === gen) {
        this.busy = false;
        this.loop.tickEnds();
        const refreshedMeanwhile = this.loop.refreshCount > refreshAtStart && this.loop.freshRefresh;
        if (!this.stopped && (progressed || this.drainRequested || refreshedMeanwhile)) this.soon();
      }
    }
  }

  private choose(): PendingOp | null {
    return chooseOperation(this.store.get().pending, this.account, this.deps.now(), this.loop.held);
  }

  private pullDue(): boolean {
    if (this.passedOver.size > 0) {
      const guarded = protectedItemIds(this.store.get().pending, this.account);
      for (const itemId of this.passedOver) {
        if (guarded.has(itemId)) continue;
        this.passedOver.delete(itemId);
        this.snapshotWanted = true;
      }
    }
    if (this.loop.freshRefresh) return true;
    if (!this.loop.due("pull")) return false;
    return this.snapshotWanted || this.loop.refreshWaiting || this.deps.now() - this.lastPull >= this.pollInterval;
  }

  private tickFailure(error: unknown): void {
    if (error instanceof ApiError) {
      this.setStatus(error.status < 500 ? "online" : "offline");
      if (error.status === 401) {
        this.expire(true);
        return;
      }
      if (finalRefusal(error.status)) {
        // The service's words, shown once; they belong to no pending operation, so none is held back.
        this.loop.pullRefused(error.message);
      }
      this.loop.pullFailed("answered");
    } else if (refusedWhole(error)) {
      this.loop.pullFailed("unreadable");
    } else {
      // Away since the failed pull began: one that dripped until it was cut short took that long to tell.
      this.setStatus("offline", this.failedPullSince ?? undefined);
      this.loop.pullFailed("unanswered");
    }
    this.failedPullSince = null;
  }

  // -------------------------------------------------------------------------------------------------------
  // Push

  /** Saves, sends and settles one operation: whether it left the list, or "expired" on a 401. */
  private async sendStep(op: PendingOp, gen: number): Promise<boolean | "expired"> {
    if (!this.savedOps.has(op)) {
      const state = this.store.get();
      try {
        await this.deps.save(state, state.cursor);
      } catch {
        if (this.alive(gen)) this.fail(op.id, copy.core.actionNotSaved);
        return false;
      }
      if (!this.alive(gen)) return false;
      this.savedOps.add(op);
    }
    const current = this.store.get().pending.find((o) => o.id === op.id);
    if (!current || current.error !== undefined) return false;
    if (current !== op) {
      // Changed while it was saved: save the new form first.
      this.drainRequested = true;
      return false;
    }

    const outcome: SendOutcome = await sendOperation(this.sendContext(gen), op);
    if (!this.alive(gen) || outcome.kind === "stopped") return false;
    if (outcome.kind === "unauthorized") return "expired";
    if (outcome.kind === "retry") {
      if (outcome.failure !== "unanswered" && this.loop.operationFailed(op.id, outcome.failure)) {
        // The service answers, yet keeps failing this one: the rest goes past it now.
        this.publishWaits();
        this.drainRequested = true;
        return false;
      }
      if (outcome.failure !== "unreadable" && !outcome.quiet) this.setStatus("offline");
      this.loop.sendFailed(outcome.failure);
      return false;
    }
    this.loop.operationSettled(op.id);
    this.publishWaits();
    this.loop.answered();
    this.loop.subjectAsked(op.id, outcome.kind === "clarify");
    if (outcome.kind === "merge") {
      const changes = outcome.sync ?? (await this.pullSnapshot(gen));
      if (!this.alive(gen) || !changes) return false;
      this.setStatus("online");
      const merged = this.applyMerge(changes, outcome.ack);
      if (merged && outcome.sync && outcome.since !== undefined) this.checkCursor(outcome.since, changes);
      this.lastPull = this.deps.now();
      if (merged && protectsItem(op.kind) && !changes.snapshot && !changes.items.some((i) => i.id === op.itemId)) {
        // Acknowledged, yet the answer lacks the item: an earlier merge skipped the copy this operation made.
        this.snapshotWanted = true;
      }
      if (merged?.revocation || this.store.get().privacyCleanupPending) await this.privacyCleanup(gen);
    }
    // A create or an upload changes what the service holds: this tick pulls too (not for a subject question,
    // which changed nothing there).
    if ((op.kind === "create" || op.kind === "attachment") && ["routed", "uploaded", "failed"].includes(outcome.kind)) {
      this.lastPull = 0;
    }
    if (outcome.again) this.drainRequested = true;
    return !this.store.get().pending.some((o) => o.id === op.id);
  }

  /** Shows, per operation set aside, that it goes again on its own and when. */
  private publishWaits(): void {
    const pending = this.store.get().pending;
    this.loop.keepStreaks(new Set(pending.map((o) => o.id)));
    const next: Record<string, OutboxWait> = {};
    for (const { opId, retryAt } of this.loop.asideList()) next[opId] = { reason: "retrying", retryAt };
    const before = this.store.get().outboxWaits ?? {};
    const same =
      Object.keys(before).length === Object.keys(next).length &&
      Object.entries(next).every(([id, wait]) => before[id]?.retryAt === wait.retryAt);
    if (!same) this.store.set({ outboxWaits: next });
  }

  private sendContext(gen: number) {
    return {
      deps: this.deps,
      store: this.store,
      session: this.session,
      alive: () => this.alive(gen),
      setStatus: (status: ConnectionStatus) => this.setStatus(status),
      fail: (opId: string, text: string, refusal?: Refusal) => this.fail(opId, text, refusal),
      confirmCreate: (itemId: string, version: number) => this.confirmedCreates.set(itemId, version),
      within: <T>(promise: Promise<T>, ms: number, slowByNature = false) =>
        within(this.deps, slowByNature ? promise : this.reach.watch(promise), ms),
    };
  }

  /**
   * Marks an operation failed with a readable text; a reaction is dropped instead, and a claim put back. One the
   * service turned down keeps the service's copy of its item when the answer brought one, and the next pull is a
   * snapshot, so that the item shows what the service holds rather than what was refused.
   */
  private fail(opId: string, text: string, refusal?: Refusal): void {
    const state = this.store.get();
    const op = state.pending.find((o) => o.id === opId);
    if (!op) return;
    if (op.kind === "set_reaction") {
      this.store.set({ pending: state.pending.filter((o) => o.id !== opId) });
      return;
    }
    const failed = (o: PendingOp): PendingOp => {
      const { serviceItem: _old, reviewedVersion: _seen, refused: _was, ...rest } = o;
      if (!refusal) return { ...rest, error: text };
      const next: PendingOp = { ...rest, error: text, refused: true };
      const copyOf = refusal.serviceItem ?? o.serviceItem;
      if (copyOf) next.serviceItem = copyOf;
      return next;
    };
    if (refusal && op.kind !== "create") this.snapshotWanted = true;
    const patch: Partial<State> = { pending: state.pending.map((o) => (o.id === opId ? failed(o) : o)) };
    const base = op.claimBase;
    if (op.kind === "claim" && base) {
      const local = state.items.find((i) => i.id === op.itemId);
      if (local && local.version === base.version && local.ownerId === op.personId) {
        patch.items = state.items.map((i) => (i.id === op.itemId ? base : i));
      }
    }
    this.store.set(patch);
    this.message(text);
  }

  // -------------------------------------------------------------------------------------------------------
  // Pull and merge

  private pullSince(state: State): number {
    const account = accountOf(this.account);
    const delivery = state.replyDelivery;
    if (
      this.snapshotWanted ||
      this.linkedSnapshot ||
      state.pending.some((op) => op.acknowledged === true && isOwnOp(op, this.account)) ||
      !delivery ||
      delivery.account !== account ||
      delivery.ownReplyFrameVersion !== 1
    ) {
      return -1;
    }
    return state.meId === this.session.personId ? state.cursor : 0;
  }

  private async fetchChanges(since: number): Promise<SyncResponse> {
    const started = this.deps.now();
    let raw: SyncResponse;
    try {
      raw = await within(this.deps, this.reach.watch(this.deps.pull(this.session.token, since)), REQUEST_BOUND_MS);
    } catch (error) {
      this.failedPullSince = started;
      throw error;
    }
    const answer = readSyncResponse(raw);
    if (!answer) throw new UnreadableAnswer("The service's changes could not be read.");
    return answer;
  }

  private async pullSnapshot(gen: number): Promise<SyncResponse | null> {
    const answer = await this.fetchChanges(-1);
    return this.alive(gen) ? answer : null;
  }

  private async pullStep(gen: number): Promise<MergeOutcome | null> {
    const since = this.pullSince(this.store.get());
    const remembered = this.loop.refreshCount;
    const answer = await this.fetchChanges(since);
    if (!this.alive(gen)) return null;
    this.setStatus("online");
    if (since < 0) this.snapshotWanted = false;
    const ackOp = this.store.get().pending.find((op) => op.acknowledged === true && isOwnOp(op, this.account));
    const ack: Acknowledgement | null = ackOp
      ? { id: ackOp.id, localEventId: ackOp.localEventId, acknowledgedCursor: ackOp.acknowledgedCursor ?? 0 }
      : null;
    const merged = this.applyMerge(answer, ack);
    if (merged && since >= 0) this.checkCursor(since, answer);
    const linked = this.linkedSnapshot;
    if (linked && answer.snapshot && answer.readableItemIds) {
      this.linkedSnapshot = undefined;
      const held = new Set(
        this.store
          .get()
          .items.filter((i) => i.companyId === this.session.companyId)
          .map((i) => i.id),
      );
      linked(answer.readableItemIds.filter((id) => held.has(id)));
    }
    this.lastPull = this.deps.now();
    this.loop.pulled(remembered);
    if (merged?.revocation || this.store.get().privacyCleanupPending) await this.privacyCleanup(gen);
    return merged;
  }

  /**
   * The service's cursor went below the one this device sent, and no acknowledgement's read lag explains it:
   * what lies between may never come as changes. The diff is taken (so pulls go on from the service's own
   * count), and one snapshot brings the rest.
   */
  private checkCursor(sent: number, answer: SyncResponse): void {
    if (answer.snapshot || answer.cursor >= sent) return;
    const now = this.deps.now();
    if (this.cursorFaultAt !== null && now - this.cursorFaultAt < CURSOR_FAULT_SNAPSHOT_MS) return;
    this.cursorFaultAt = now;
    this.snapshotWanted = true;
  }

  private applyMerge(answer: SyncResponse, ack: Acknowledgement | null): MergeOutcome | null {
    const context = {
      ...this.account,
      confirmedCreates: this.confirmedCreates,
      eventId: () => this.deps.id("e"),
      ...(this.givenUp.size > 0 ? { yielding: new Set(this.givenUp) } : {}),
    };
    let merged = mergeSnapshot(this.store.get(), answer, ack, context, this.store.idIndex());
    if (!merged && ack) {
      // Older than the acknowledgement: read lag, for a while. Past that, the acknowledged cursor was wrong.
      const now = this.deps.now();
      const since = this.lagSince.get(ack.id) ?? now;
      this.lagSince.set(ack.id, since);
      if (now - since < READ_LAG_LIMIT_MS) return null;
      merged = mergeSnapshot(
        this.store.get(),
        answer,
        { ...ack, acknowledgedCursor: answer.cursor },
        context,
        this.store.idIndex(),
      );
    }
    if (ack) this.lagSince.delete(ack.id);
    if (!merged) return null;
    const guardedBefore = protectedItemIds(merged.patch.pending ?? this.store.get().pending, this.account);
    for (const incoming of answer.items) if (guardedBefore.has(incoming.id)) this.passedOver.add(incoming.id);
    this.store.set(merged.patch);
    if (answer.snapshot) {
      this.givenUp.clear();
      const guarded = protectedItemIds(this.store.get().pending, this.account);
      for (const itemId of this.passedOver) if (!guarded.has(itemId)) this.passedOver.delete(itemId);
    }
    this.keepServiceCopies(answer);
    if (!answer.snapshot && answer.readableItemIds) this.askForMissing(answer.readableItemIds);
    for (const [itemId, version] of this.confirmedCreates) {
      if (version <= answer.cursor) this.confirmedCreates.delete(itemId);
    }
    return merged;
  }

  /** Refused operations keep the newest copy of their item the service sent, for a retry or a discard. */
  private keepServiceCopies(answer: SyncResponse): void {
    const pending = this.store.get().pending;
    if (!pending.some((op) => op.refused === true) || answer.items.length === 0) return;
    const incoming = new Map(answer.items.map((i) => [i.id, i]));
    let changed = false;
    const next = pending.map((op) => {
      const copyOf = op.refused === true ? incoming.get(op.itemId) : undefined;
      if (!copyOf || (op.serviceItem && op.serviceItem.version > copyOf.version)) return op;
      changed = true;
      return { ...op, serviceItem: copyOf };
    });
    if (changed) this.store.set({ pending: next });
  }

  /**
   * A diff names as readable an item the device does not hold (passed over while protected, or readable again
   * after a revocation): only a snapshot brings it. Each id asks once, so a service that keeps naming an item it
   * does not send cannot make every poll a snapshot.
   */
  private askForMissing(readable: readonly string[]): void {
    let held: { has(id: string): boolean } | null = null;
    for (const itemId of readable) {
      if (this.missingAsked.has(itemId)) continue;
      held ??= this.store.idIndex()?.itemAt ?? new Set(this.store.get().items.map((i) => i.id));
      if (held.has(itemId)) continue;
      this.missingAsked.add(itemId);
      this.snapshotWanted = true;
    }
  }

  /** Writes the record twice in a row so that no older copy of removed data survives, then clears the flag. */
  private async privacyCleanup(gen: number): Promise<void> {
    for (let i = 0; i < 2; i++) {
      const state = this.store.get();
      await this.deps.save(state, state.cursor);
      if (!this.alive(gen)) return;
    }
    if (this.store.get().privacyCleanupPending) this.store.set({ privacyCleanupPending: false });
  }

  // -------------------------------------------------------------------------------------------------------
  // Live frames

  private onFrame(frame: unknown): void {
    if (this.stopped) return;
    if (this.busy) {
      this.refresh();
      return;
    }
    const patch = framePatch(this.store.get(), frame, this.account, this.store.idIndex());
    if (!patch) {
      this.refresh();
      return;
    }
    this.store.set(patch);
    const state = this.store.get();
    this.deps.save(state, state.cursor).catch(() => {});
    this.receipts.schedule();
  }
}
