// Telling early that the service is away. A request of the engine still unanswered after 2.5 s, or a live socket
// that dropped or went silent, has the service's health asked (its own 2.5 s bound); when that fails too, the connection counts
// as offline from the moment the trouble began. The requests keep their own, longer bounds: a slow answer is
// still taken when it comes.
import type { ConnectedDeps } from "./deps";

export const SLOW_REQUEST_MS = 2_500;

export interface ReachabilityHost {
  deps: () => Pick<ConnectedDeps, "now" | "setTimeout" | "clearTimeout" | "reachable">;
  /** The engine still runs the start under which the check began. */
  alive: () => boolean;
  /** The service did not answer its health check: offline since this instant. */
  offline: (since: number) => void;
  /** It answered. */
  answered: () => void;
}

export class Reachability {
  private probing: { answer: Promise<boolean>; started: number } | null = null;
  private readonly timers = new Set<unknown>();

  constructor(private readonly host: ReachabilityHost) {}

  /** Watches one request as it goes: the same promise, unchanged. */
  watch<T>(request: Promise<T>): Promise<T> {
    const deps = this.host.deps();
    const started = deps.now();
    let settled = false;
    const timer = deps.setTimeout(() => {
      this.timers.delete(timer);
      if (!settled) this.check(started, () => !settled);
    }, SLOW_REQUEST_MS);
    this.timers.add(timer);
    const done = () => {
      settled = true;
      if (this.timers.delete(timer)) deps.clearTimeout(timer);
    };
    request.then(done, done);
    return request;
  }

  /** The live socket closed without its owner asking. */
  lost(): void {
    this.check(this.host.deps().now(), () => true);
  }

  /** The live socket heard nothing since `since`: offline from then unless the health check answers. */
  silent(since: number): void {
    this.check(since, () => true);
  }

  /** Forgets the waiting checks (the engine stopped). */
  cancel(): void {
    const deps = this.host.deps();
    for (const timer of this.timers) deps.clearTimeout(timer);
    this.timers.clear();
  }

  private check(since: number, stillWaiting: () => boolean): void {
    const asked = this.host.deps().now();
    const read = (): void => {
      // One health check at a time; every watcher waiting meanwhile reads its answer.
      const probe = (this.probing ??= this.startProbe());
      void probe.answer.then((up) => {
        if (!this.host.alive()) return;
        // An answer to a check begun before this trouble was seen says nothing of it: ask once more.
        if (up && probe.started < asked) read();
        else if (up) this.host.answered();
        else if (stillWaiting()) this.host.offline(since);
      });
    };
    read();
  }

  private startProbe(): { answer: Promise<boolean>; started: number } {
    const deps = this.host.deps();
    const started = deps.now();
    const answer = deps
      .reachable()
      .catch(() => false)
      .finally(() => {
        this.probing = null;
      });
    return { answer, started };
  }
}
