// When the engine tries its sends and pulls again after a failure: the one place that decides it.
//
// - No answer at all (refused, dropped, unanswered within its bound): the service is away, and asking again costs
//   it nothing, so the next tick tries again. Unsent work then goes out within a tick of the service's return.
// - An answer the engine could not take (busy, 408, 429, 5xx, a refusal of a pull, an answer that fails its
//   checks): the service is there but struggling, so each try waits longer, 1, 2, 4, 8, 16 and then 30 s.
// - Anything that shows the service answers again (an answer the engine took, the live socket opening, the
//   network coming back) clears the wait, so what waited goes at once.
import { BACKOFF_MS } from "./socket";

export type Failure = "unanswered" | "answered";

export class RetrySchedule {
  private failures = 0;
  private retryAt = 0;

  constructor(private readonly now: () => number) {}

  /** Whether a send, or a pull that no fresh refresh asks for, may go now. */
  get due(): boolean {
    return this.now() >= this.retryAt;
  }

  /** The time the next try may go (0: at once). */
  get nextAt(): number {
    return this.retryAt;
  }

  failed(kind: Failure): void {
    if (kind === "unanswered") {
      this.retryAt = 0;
      return;
    }
    this.failures++;
    this.retryAt = this.now() + BACKOFF_MS[Math.min(this.failures - 1, BACKOFF_MS.length - 1)]!;
  }

  /** The service answers again: no wait, and a later failure starts from the first delay. */
  reset(): void {
    this.failures = 0;
    this.retryAt = 0;
  }
}
