// The engine's loop bookkeeping, apart from what it sends and pulls: when sends and pulls go again after a failure,
// which signs clear those waits, the refused answers in a row, the refreshes asked for, and the pause of a create
// waiting for its subject.
//
// - No answer at all (refused, dropped, unanswered within its bound): the service is away, and asking again costs
//   it nothing, so the next tick tries again. Unsent work then goes out within a tick of the service's return.
// - An answer the engine could not take (busy, 408, 429, 5xx, a refusal of a pull, an answer that fails its
//   checks): the service is there but struggling, so each try waits longer, 1, 2, 4, 8, 16 and then 30 s. Sends
//   and pulls keep a wait each: a send the service turns away does not hold back the news, nor a failing pull the
//   work.
// - Anything that shows the service answers again (an answer the engine took, the live socket opening, the
//   network coming back) clears both waits, so what waited goes at once. A poll on its own clock, answered as
//   the polls before it, shows nothing new and leaves a send's wait as it is; so does the pull of a tick whose
//   send was just turned away.
import { copy } from "../../copy";
import type { PendingOp } from "../state/types";
import { BACKOFF_MS } from "./socket";

/** A create waiting for the sender's choice of subject is asked about again at most this often. */
export const CLARIFY_RESEND_MS = 30_000;
/** Refused answers in a row after which the person is told that the service's answers do not get through. */
export const REFUSALS_BEFORE_NOTICE = 3;

/**
 * Failures in a row, each with an answer, after which one operation stops holding back the rest: while the service
 * otherwise answers, other items' work passes it, and it goes again on the loop's backoff of its own.
 */
export const STUCK_AFTER = 3;

export type Direction = "send" | "pull";

/**
 * How a send or a pull failed: no answer at all, an answer that asks for patience (408, 429, 5xx, any refusal
 * of a pull), or one refused by its checks.
 */
export type Failure = "unanswered" | "answered" | "unreadable";

export interface LoopHost {
  now: () => number;
  /** Tells the person. */
  message: (text: string) => void;
  /** What waited out a failure may go now: a tick soon. */
  resume: () => void;
}

/** When the next try may go after failures. */
class Wait {
  private failures = 0;
  private retryAt = 0;
  /** The last try failed, with or without an answer. */
  failing = false;

  constructor(private readonly now: () => number) {}

  get due(): boolean {
    return this.now() >= this.retryAt;
  }

  failed(kind: "unanswered" | "answered"): void {
    this.failing = true;
    if (kind === "unanswered") {
      this.retryAt = 0;
      return;
    }
    this.failures++;
    this.retryAt = this.now() + BACKOFF_MS[Math.min(this.failures - 1, BACKOFF_MS.length - 1)]!;
  }

  /** No wait, and a later failure starts from the first delay. */
  reset(): void {
    this.failures = 0;
    this.retryAt = 0;
    this.failing = false;
  }
}

export class ConnectionLoop {
  private waits: Record<Direction, Wait>;
  /** Answers refused by their checks, in a row. */
  private refusals = 0;
  /** The running tick's send got an answer that asks it to wait (408, 429, 5xx, refused by its checks). */
  private sendRefusedThisTick = false;
  private refreshes = 0;
  /** The refresh count the last pull that went through started with. */
  private refreshesAnswered = 0;
  /** The refresh count when the last pull failed: only a newer refresh skips the wait. */
  private refreshesAtFailure = 0;
  /** The service's words for the last pull it refused, shown once until a pull goes through. */
  private pullNotice: string | null = null;
  private readonly clarifyWaitUntil = new Map<string, number>();
  /** Per operation: its failures with an answer in a row, and when it may go again once set aside. */
  private readonly streaks = new Map<string, { failures: number; retryAt: number }>();

  constructor(private readonly host: LoopHost) {
    this.waits = { send: new Wait(host.now), pull: new Wait(host.now) };
  }

  /** A fresh start: no waits, and no refusals counted. */
  reset(): void {
    this.waits = { send: new Wait(this.host.now), pull: new Wait(this.host.now) };
    this.refusals = 0;
    this.streaks.clear();
  }

  tickStarts(): void {
    this.sendRefusedThisTick = false;
  }

  tickEnds(): void {
    this.sendRefusedThisTick = false;
  }

  /** Whether a send, or a pull that no fresh refresh asks for, may go now. */
  due(direction: Direction): boolean {
    return this.waits[direction].due;
  }

  // -------------------------------------------------------------------------------------------------------
  // Refreshes

  /** Someone asks for the service's changes: the live socket's bump, the page shown again, the network back. */
  refreshAsked(): void {
    this.refreshes++;
  }

  /** The refreshes asked for so far; a pull that starts now answers them. */
  get refreshCount(): number {
    return this.refreshes;
  }

  /** A refresh newer than the last pull that went through and the last that failed: it pulls whatever the wait. */
  get freshRefresh(): boolean {
    return this.refreshes > Math.max(this.refreshesAnswered, this.refreshesAtFailure);
  }

  /** A refresh no pull has answered yet. */
  get refreshWaiting(): boolean {
    return this.refreshes > this.refreshesAnswered;
  }

  // -------------------------------------------------------------------------------------------------------
  // Answers and failures

  /** A send or a receipt batch the service took: what waits goes at once, and the refusal count starts again. */
  answered(): void {
    // Not while the service has just turned this tick's send away: the answer says nothing about that trouble.
    if (this.sendRefusedThisTick) return;
    this.refusals = 0;
    // Not the operations set aside: each would be tried again after every success of other work.
    this.serviceBack(false);
  }

  /** A pull went through, begun when the refresh count was `refreshCount`. */
  pulled(refreshCount: number): void {
    const asked = refreshCount > this.refreshesAnswered;
    const recovered = this.waits.pull.failing;
    this.refreshesAnswered = refreshCount;
    this.pullNotice = null;
    this.waits.pull.reset();
    // Only an answer that is news clears the send's wait: one a refresh asked for, or the first after failed pulls.
    if ((asked || recovered) && !this.sendRefusedThisTick) {
      this.refusals = 0;
      this.serviceBack();
    }
  }

  /** The service answers again (the live socket opened, a health check answered): what waited goes now. */
  serviceBack(setAside = true): void {
    if (this.clearWaits(setAside)) this.host.resume();
  }

  /** Clears both waits, and unless told otherwise those of the operations set aside; whether anything waited. */
  clearWaits(setAside = true): boolean {
    let waited = !this.waits.send.due || !this.waits.pull.due;
    this.waits.send.reset();
    this.waits.pull.reset();
    if (setAside) {
      for (const streak of this.streaks.values()) {
        if (streak.retryAt > this.host.now()) waited = true;
        streak.retryAt = 0;
      }
    }
    return waited;
  }

  // -------------------------------------------------------------------------------------------------------
  // One operation that keeps failing

  /**
   * The operation failed again with an answer (408, 429, 5xx, an unreadable answer, no result for it). Whether it
   * is now set aside: it has failed `STUCK_AFTER` times in a row and the service otherwise answers (the last pull
   * went through). Set aside, it waits on a backoff of its own, and its failure does not make other work wait.
   */
  operationFailed(opId: string, failure: "answered" | "unreadable"): boolean {
    const streak = this.streaks.get(opId) ?? { failures: 0, retryAt: 0 };
    streak.failures++;
    this.streaks.set(opId, streak);
    if (streak.failures < STUCK_AFTER || this.waits.pull.failing) return false;
    this.sendRefusedThisTick = true;
    if (failure === "unreadable") this.countRefusal();
    // The same steps as the loop's own wait, so that one operation alone is tried as often as before.
    const step = Math.min(streak.failures - 1, BACKOFF_MS.length - 1);
    streak.retryAt = this.host.now() + BACKOFF_MS[step]!;
    return true;
  }

  /** The operation got an answer that settled it, or left the list: its streak ends. */
  operationSettled(opId: string): void {
    this.streaks.delete(opId);
  }

  /** Whether the operation is set aside now. */
  setAside = (op: PendingOp): boolean => {
    const streak = this.streaks.get(op.id);
    return streak !== undefined && streak.failures >= STUCK_AFTER && this.host.now() < streak.retryAt;
  };

  /** The operations set aside after failures in a row, with when each goes again (past times included). */
  asideList(): { opId: string; retryAt: number }[] {
    const out: { opId: string; retryAt: number }[] = [];
    for (const [opId, streak] of this.streaks) {
      if (streak.failures >= STUCK_AFTER && streak.retryAt > 0) out.push({ opId, retryAt: streak.retryAt });
    }
    return out;
  }

  /** Forgets the streaks of operations that are no longer pending. */
  keepStreaks(pendingIds: ReadonlySet<string>): void {
    for (const opId of this.streaks.keys()) if (!pendingIds.has(opId)) this.streaks.delete(opId);
  }

  sendFailed(failure: Failure): void {
    this.failed("send", failure);
    if (failure !== "unanswered") this.sendRefusedThisTick = true;
  }

  pullFailed(failure: Failure): void {
    this.failed("pull", failure);
    this.refreshesAtFailure = this.refreshes;
  }

  /** The service refused a pull for good with these words: the person is told once, until a pull goes through. */
  pullRefused(text: string): void {
    if (text !== this.pullNotice) this.host.message(text);
    this.pullNotice = text;
  }

  /** An answer refused whole by its checks, counted like a failed request; told once per streak. */
  private countRefusal(): void {
    this.refusals++;
    if (this.refusals === REFUSALS_BEFORE_NOTICE) this.host.message(copy.err.generic);
  }

  private failed(direction: Direction, failure: Failure): void {
    if (failure === "unreadable") this.countRefusal();
    this.waits[direction].failed(failure === "unanswered" ? "unanswered" : "answered");
  }

  // -------------------------------------------------------------------------------------------------------
  // Subject questions

  /** Whether a create waiting for the sender's choice of subject is left alone for now. */
  held = (op: PendingOp): boolean => {
    if (this.setAside(op)) return true;
    if (op.kind !== "create" || op.clarification === undefined) return false;
    return this.host.now() < (this.clarifyWaitUntil.get(op.id) ?? 0);
  };

  /** A create was answered: with a subject question (asked again only after a while), or otherwise. */
  subjectAsked(opId: string, asked: boolean): void {
    if (asked) this.clarifyWaitUntil.set(opId, this.host.now() + CLARIFY_RESEND_MS);
    else this.clarifyWaitUntil.delete(opId);
  }
}
