// The receipt loop: delivery and read receipts for other people's replies, in batches, each kind exclusive and
// never ahead of an operation that could go now, so a receipt cannot overtake the reply or action it follows.
import { ApiError } from "../api/request";
import type { Session } from "../api/types";
import { isRecord } from "./answers";
import type { ConnectedDeps, SyncStore } from "./deps";
import { accountOf } from "./merge";
import { receiptBatches } from "./receipts";
import { within } from "./within";
import { REQUEST_BOUND_MS } from "./push";

export const RECEIPT_WAIT_MS = 1_000;
export const RECEIPT_RETRY_MS = 5_000;

/** What the receipt loop needs of its engine. */
export interface ReceiptHost {
  store: SyncStore;
  session: Session;
  deps: () => ConnectedDeps;
  /** The engine's current start/stop generation; work begun under an older one ends quietly. */
  generation: () => number;
  alive: (gen: number) => boolean;
  /** An operation of this account could be sent now. */
  sendableNow: () => boolean;
  /** A 401: the engine stops and signs out, without the expiry notice. */
  expire: () => void;
  /** The service took a batch: it answers again. */
  answered: () => void;
}

export class ReceiptSender {
  private busy = false;
  private requested = false;
  private progress = false;
  private retryAt = 0;
  private timer: unknown = null;

  constructor(private readonly host: ReceiptHost) {}

  private get account() {
    return { companyId: this.host.session.companyId, personId: this.host.session.personId };
  }

  /** Forgets the last run's state, for a fresh start. */
  reset(): void {
    this.busy = false;
    this.requested = false;
    this.retryAt = 0;
  }

  /** Cancels and forgets the timer, so that a later start schedules afresh. */
  cancel(): void {
    if (this.timer !== null) this.host.deps().clearTimeout(this.timer);
    this.timer = null;
  }

  schedule(): void {
    const gen = this.host.generation();
    if (!this.host.alive(gen)) return;
    if (this.busy) {
      this.requested = true;
      return;
    }
    if (this.timer !== null) return;
    const deps = this.host.deps();
    const delay = Math.max(0, this.retryAt - deps.now());
    this.timer = deps.setTimeout(() => {
      this.timer = null;
      void this.flush();
    }, delay);
  }

  private async flush(): Promise<void> {
    const gen = this.host.generation();
    if (!this.host.alive(gen) || this.busy) return;
    const deps = this.host.deps();
    if (this.host.sendableNow()) {
      this.retryAt = deps.now() + RECEIPT_WAIT_MS;
      this.schedule();
      return;
    }
    this.busy = true;
    this.requested = false;
    this.progress = false;
    this.retryAt = 0;
    try {
      await this.send(gen);
    } catch (error) {
      if (this.host.alive(gen)) {
        this.retryAt = deps.now() + RECEIPT_RETRY_MS;
        if (error instanceof ApiError && error.status === 401) this.host.expire();
      }
    } finally {
      if (this.host.generation() === gen) {
        this.busy = false;
        const batches = receiptBatches(this.host.store.get(), this.account);
        const backlog = batches !== null && (batches.read.length > 0 || batches.delivered.length > 0);
        if (this.host.alive(gen) && (this.retryAt > 0 || this.requested || (this.progress && backlog))) this.schedule();
      }
    }
  }

  private async send(gen: number): Promise<void> {
    const { store, session } = this.host;
    const deps = this.host.deps();
    const account = accountOf(this.account);
    for (const kind of ["read", "delivered"] as const) {
      const state = store.get();
      const batches = receiptBatches(state, this.account);
      if (!batches) return;
      const ids = batches[kind];
      if (ids.length === 0) continue;
      if (this.host.sendableNow()) {
        this.retryAt = deps.now() + RECEIPT_WAIT_MS;
        return;
      }
      await deps.save(state, state.cursor);
      if (!this.host.alive(gen)) return;
      const now = store.get();
      if (now.replyDelivery?.account !== account || now.meId !== session.personId) return;
      const answer = await within(deps, deps.acknowledgeReplies(session.token, ids, kind), REQUEST_BOUND_MS);
      if (!this.host.alive(gen)) return;
      const asked = new Set(ids);
      const accepted =
        isRecord(answer) && Array.isArray(answer.accepted)
          ? answer.accepted.filter((id): id is string => typeof id === "string" && asked.has(id))
          : [];
      if (accepted.length === 0) {
        this.retryAt = deps.now() + RECEIPT_RETRY_MS;
        continue;
      }
      this.progress = true;
      this.host.answered();
      const delivery = store.get().replyDelivery;
      if (!delivery || delivery.account !== account) continue;
      const joined = (list: readonly string[]) => [...list, ...accepted.filter((id) => !list.includes(id))];
      const acceptedSet = new Set(accepted);
      store.set({
        replyDelivery: {
          ...delivery,
          receivedIds: joined(delivery.receivedIds),
          ...(kind === "read"
            ? {
                readIds: joined(delivery.readIds),
                readRequests: delivery.readRequests.filter((id) => !acceptedSet.has(id)),
              }
            : {}),
        },
      });
    }
  }
}
