// One bound for every request of the engine: a promise that has not settled in time counts as unanswered.
import type { ConnectedDeps } from "./deps";
import { NoAnswer } from "./push";

/** Resolves as the promise does, or fails as unanswered once `ms` have passed. */
export function within<T>(
  deps: Pick<ConnectedDeps, "setTimeout" | "clearTimeout">,
  promise: Promise<T>,
  ms: number,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = deps.setTimeout(() => reject(new NoAnswer()), ms);
    promise.then(
      (value) => {
        deps.clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        deps.clearTimeout(timer);
        reject(error);
      },
    );
  });
}
