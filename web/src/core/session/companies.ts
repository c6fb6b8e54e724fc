// The device's other companies as any screen sees them: one registered opener that switches to a held company,
// and a watch that tells when another company newly needs this person.
import { badgeCount } from "../api/direct";
import type { SignIn } from "../api/types";
import { signIns } from "./vault";
import { accountKey } from "../records/accounts";

export interface HeldCompany {
  companyId: string;
  personId: string;
  name?: string;
}

export type CompanyOpener = (company: HeldCompany) => Promise<void>;

let opener: CompanyOpener | null = null;

/** Registers the function that opens another held company; null unregisters it. */
export function onOpenCompany(handler: CompanyOpener | null): void {
  opener = handler;
}

/** Opens another held company through the registered opener; nothing when none is registered. */
export function openCompany(company: HeldCompany): Promise<void> {
  return opener ? opener(company) : Promise.resolve();
}

export const WATCH_INTERVAL_MS = 2 * 60 * 1000;
export const WATCH_TIMEOUT_MS = 8_000;

export interface WatchDeps {
  signIns: () => readonly SignIn[];
  online: () => boolean;
  target: Pick<EventTarget, "addEventListener" | "removeEventListener"> | null;
  setInterval: (run: () => void, ms: number) => unknown;
  clearInterval: (handle: unknown) => void;
}

const defaults = (): WatchDeps => ({
  signIns,
  online: () => typeof navigator === "undefined" || navigator.onLine !== false,
  target: typeof window !== "undefined" ? window : null,
  setInterval: (run, ms) => globalThis.setInterval(run, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
});

let deps: WatchDeps = defaults();

/** Tests swap the clock and the sign-ins; call with nothing to restore. */
export function setWatchDeps(next?: Partial<WatchDeps>): void {
  deps = { ...defaults(), ...next };
}

// What waits for this person in one company, or null when the service gave no usable answer.
async function waiting(token: string): Promise<number | null> {
  const bound = new AbortController();
  const timer = globalThis.setTimeout(() => bound.abort(), WATCH_TIMEOUT_MS);
  try {
    return (await badgeCount(token, bound.signal)).count;
  } catch {
    return null;
  } finally {
    globalThis.clearTimeout(timer);
  }
}

/**
 * Asks every 2 minutes and on focus (not while offline) whether the device's other companies have work waiting
 * for this person, and calls `onNewlyNeeded` for each that had nothing before. Returns the stop function.
 */
export function watchOtherCompanies(onNewlyNeeded: (company: HeldCompany & { name: string }) => void): () => void {
  const known = new Map<string, number>();
  let stopped = false;
  let running = false;
  const check = async () => {
    if (stopped || running || !deps.online()) return;
    running = true;
    try {
      const [current, ...others] = deps.signIns();
      const list = current ? others : [];
      const counts = await Promise.all(list.map((s) => waiting(s.token)));
      if (stopped) return;
      list.forEach((signIn, i) => {
        const count = counts[i];
        if (count === null || count === undefined) return;
        const key = accountKey(signIn.companyId, signIn.personId);
        const before = known.get(key);
        known.set(key, count);
        // The first answer is where the watch starts, not news.
        if (before === 0 && count > 0) {
          onNewlyNeeded({ companyId: signIn.companyId, personId: signIn.personId, name: signIn.companyName ?? "" });
        }
      });
    } finally {
      running = false;
    }
  };
  void check();
  const timer = deps.setInterval(() => void check(), WATCH_INTERVAL_MS);
  const onFocus = () => void check();
  deps.target?.addEventListener("focus", onFocus);
  return () => {
    stopped = true;
    deps.clearInterval(timer);
    deps.target?.removeEventListener("focus", onFocus);
  };
}
