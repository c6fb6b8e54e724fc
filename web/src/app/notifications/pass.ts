// The controller's notification pass: plans with the store's news, the stored receipts and the device's clock as
// it reads when the pass runs, rings each batch through the platform adapter and records its receipts, one pass
// at a time. A timer runs it again when the held batch's quiet minute ends, so that minute ends on time.
import { inFocusHours, parseInstant, type FocusHours } from "@orvanet/shared";
import { copy } from "../../copy";
import type { Store } from "../../core/state";
import type { NotificationContent } from "../../shell/platform";
import {
  CLOCK_SKEW_MS,
  GROUP_QUIET_MS,
  noticeReceipt,
  planNotifications,
  RECEIPT_MAX_AGE_MS,
  type DueNotice,
  type NotificationBatch,
} from "./notification-batches";
import { notificationContent, notificationPreferences } from "./notification-preferences";
import { accountKey } from "../../core/records/accounts";

/** A notify call that has not settled by then counts as failed, so one lost answer never silences the page. */
export const NOTIFY_TIME_LIMIT_MS = 15_000;

/** Receipts kept per account at most, the newest. */
export const RECEIPTS_PER_ACCOUNT = 5_000;

export interface PassInput {
  companyId: string;
  personId: string;
  focusHours: FocusHours | null;
  timezone: string;
  /** The company's name when the device holds several companies, else null. */
  companyPrefix: string | null;
}

export interface NotificationPassDeps {
  store: Store;
  notify: (title: string, body: string, latest?: () => NotificationContent | null, urgent?: boolean) => Promise<void>;
  showNotice: (text: string) => void;
  timeLimitMs?: number;
  /** The device's clock and timers (the page's by default). */
  clock?: {
    now: () => number;
    setTimeout: (fn: () => void, ms: number) => unknown;
    clearTimeout: (handle: unknown) => void;
  };
}

/** The instant a receipt's news bears, when the receipt or the notices at hand tell it; else null. */
function receiptInstant(id: string, notices: ReadonlyMap<string, string>): number | null {
  if (id.startsWith("delivery:")) {
    // "delivery:" + item id (which has no colon) + ":" + the delivery instant.
    const rest = id.slice("delivery:".length);
    const colon = rest.indexOf(":");
    return colon < 0 ? null : parseInstant(rest.slice(colon + 1));
  }
  const at = notices.get(id);
  return at === undefined ? null : parseInstant(at);
}

/**
 * The receipts to keep: each once, whatever the record shows at the moment (news that leaves the device for a
 * while and comes back unchanged must not ring again), without those whose news is more than 30 days old (it no
 * longer rings), and at most the newest 5,000 (the list is in the order they were dealt with).
 */
export function pruneReceipts(receipts: Iterable<string>, now: number, notices: readonly DueNotice[] = []): string[] {
  const instants = new Map(notices.map((n) => [noticeReceipt(n.id), n.at]));
  const oldest = now - RECEIPT_MAX_AGE_MS;
  const kept: string[] = [];
  const seen = new Set<string>();
  for (const id of receipts) {
    if (seen.has(id)) continue;
    seen.add(id);
    const at = receiptInstant(id, instants);
    if (at !== null && at < oldest) continue;
    kept.push(id);
  }
  return kept.length > RECEIPTS_PER_ACCOUNT ? kept.slice(kept.length - RECEIPTS_PER_ACCOUNT) : kept;
}

function withTimeLimit<T>(work: Promise<T>, ms: number): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("notify timed out")), ms);
    work.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

export interface NotificationPass {
  run(input: PassInput): Promise<void>;
  /** Cancels the waiting timer; a later run schedules afresh. */
  stop(): void;
  readonly running: boolean;
}

const pageClock = {
  now: () => Date.now(),
  setTimeout: (fn: () => void, ms: number): unknown => globalThis.setTimeout(fn, ms),
  clearTimeout: (handle: unknown) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export function createNotificationPass(deps: NotificationPassDeps): NotificationPass {
  const { store } = deps;
  const clock = deps.clock ?? pageClock;
  const limit = deps.timeLimitMs ?? NOTIFY_TIME_LIMIT_MS;
  let running = false;
  // A run asked for while one runs (news that came meanwhile) goes once that one ends, with the latest input.
  let again: PassInput | null = null;
  let timer: unknown = null;
  let latest: PassInput | null = null;
  // One notice per streak of failures: a query that fails on every pass must not repeat it every 30 s.
  let failing = false;
  // When news dated just ahead of the clock was first taken as due (by receipt id), so that its quiet minute
  // ends a minute after the device had it. Past a minute and the skew it no longer decides anything.
  const firstDue = new Map<string, number>();
  const noteAhead = (ids: readonly string[], nowMs: number) => {
    for (const [id, at] of firstDue) if (nowMs - at > CLOCK_SKEW_MS + GROUP_QUIET_MS) firstDue.delete(id);
    for (const id of ids) if (!firstDue.has(id)) firstDue.set(id, nowMs);
  };

  const fail = () => {
    if (failing) return;
    failing = true;
    deps.showNotice(copy.shell.notificationFailed);
  };

  const record = (account: string, ids: readonly string[]) => {
    store.set((state) => {
      const known = state.notificationReceipts?.[account] ?? [];
      const next = pruneReceipts([...known, ...ids], clock.now(), state.notifications ?? []);
      return { notificationReceipts: { ...(state.notificationReceipts ?? {}), [account]: next } };
    });
  };

  const planAgainAt = (at: number | null) => {
    if (timer !== null) clock.clearTimeout(timer);
    timer = null;
    if (at === null) return;
    timer = clock.setTimeout(
      () => {
        timer = null;
        if (latest) void run(latest);
      },
      Math.max(0, at - clock.now()),
    );
  };

  const contentOf = (batch: NotificationBatch, account: string, prefix: string | null): NotificationContent | null => {
    const state = store.visible();
    if (state.notificationAccount !== account) return null;
    const wanted = new Set(batch.itemIds);
    const items = state.items.filter((i) => wanted.has(i.id));
    const content = notificationContent(
      items,
      batch.urgent,
      notificationPreferences(state.notificationPreferences),
      batch.counts,
    );
    if (!content) return null;
    return prefix ? { ...content, title: copy.companies.notify(prefix, content.title) } : content;
  };

  const run = async (input: PassInput): Promise<void> => {
    latest = input;
    if (running) {
      again = input;
      return;
    }
    const state = store.get();
    if (!state.hydrated) return;
    const account = accountKey(input.companyId, input.personId);
    if (state.notificationAccount !== account) return;
    const receipts = state.notificationReceipts?.[account];
    const baseline = receipts === undefined;

    running = true;
    try {
      const view = store.visible();
      // The device's clock as it reads now: news that came between two ticks of the controller's clock is due.
      const nowMs = clock.now();
      // The zone and the focus hours are checked inside the guard: an invalid zone is a failure, not a crash.
      // A first start takes everything already there into its baseline, also what focus hours hold at that moment,
      // rather than letting that ring once they end: a device signed in for the first time rings nothing that was
      // already there, and old news must not greet a new device when focus hours are over.
      const focused = baseline ? false : inFocusHours(nowMs, input.focusHours, input.timezone);
      const plan = planNotifications(view.items, view.notifications ?? [], input.personId, nowMs, receipts ?? [], {
        focused,
        firstDue,
      });
      noteAhead(plan.aheadIds, nowMs);
      planAgainAt(plan.nextAt);
      if (baseline) {
        // Written even when empty: an empty list still says this device has started notifying for the account.
        record(
          account,
          plan.batches.flatMap((b) => b.receiptIds),
        );
        return;
      }
      if (plan.batches.length === 0) return;
      for (const batch of plan.batches) {
        if (store.get().notificationAccount !== account) return;
        const content = contentOf(batch, account, input.companyPrefix);
        const held = new Set(batch.itemIds);
        const visible = store.visible().items.some((i) => held.has(i.id));
        if (!visible) continue;
        if (content) {
          await withTimeLimit(
            deps.notify(
              content.title,
              content.body,
              () => contentOf(batch, account, input.companyPrefix),
              batch.urgent,
            ),
            limit,
          );
        }
        record(account, batch.receiptIds);
      }
      failing = false;
    } catch {
      fail();
    } finally {
      running = false;
      const next = again;
      again = null;
      if (next) void run(next);
    }
  };

  return {
    run,
    stop() {
      planAgainAt(null);
      latest = null;
      again = null;
    },
    get running() {
      return running;
    },
  };
}
