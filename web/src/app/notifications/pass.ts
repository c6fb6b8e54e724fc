// The controller's notification pass: plans with the store's news and the stored receipts, rings each batch
// through the platform adapter and records its receipts, one pass at a time.
import { inFocusHours, parseInstant, type FocusHours } from "@orvanet/shared";
import { copy } from "../../copy";
import type { State, Store } from "../../core/state";
import type { NotificationContent } from "../../shell/platform";
import { collectNotificationBatches, deliveryReceipt, noticeReceipt, type NotificationBatch } from "./notification-batches";
import { notificationContent, notificationPreferences } from "./notification-preferences";

/** A notify call that has not settled by then counts as failed, so one lost answer never silences the page. */
export const NOTIFY_TIME_LIMIT_MS = 15_000;

export interface PassInput {
  companyId: string;
  personId: string;
  /** The controller's clock, an ISO text. */
  now: string;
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
}

/** Keeps only the receipts that the record can still produce, so the list never outgrows the news it guards. */
export function pruneReceipts(state: Pick<State, "items" | "notifications">, receipts: Iterable<string>): string[] {
  const live = new Set<string>();
  for (const item of state.items) if (item.deliveredAt != null) live.add(deliveryReceipt(item.id, item.deliveredAt));
  for (const notice of state.notifications ?? []) live.add(noticeReceipt(notice.id));
  const kept: string[] = [];
  const seen = new Set<string>();
  for (const id of receipts) {
    if (!live.has(id) || seen.has(id)) continue;
    seen.add(id);
    kept.push(id);
  }
  return kept;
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
      }
    );
  });
}

export interface NotificationPass {
  run(input: PassInput): Promise<void>;
  readonly running: boolean;
}

export function createNotificationPass(deps: NotificationPassDeps): NotificationPass {
  const { store } = deps;
  const limit = deps.timeLimitMs ?? NOTIFY_TIME_LIMIT_MS;
  let running = false;
  // One notice per streak of failures: a query that fails on every pass must not repeat it every 30 s.
  let failing = false;

  const fail = () => {
    if (failing) return;
    failing = true;
    deps.showNotice(copy.shell.notificationFailed);
  };

  const record = (account: string, ids: readonly string[]) => {
    store.set((state) => {
      const known = state.notificationReceipts?.[account] ?? [];
      const next = pruneReceipts(state, [...known, ...ids]);
      return { notificationReceipts: { ...(state.notificationReceipts ?? {}), [account]: next } };
    });
  };

  const contentOf = (batch: NotificationBatch, account: string, prefix: string | null): NotificationContent | null => {
    const state = store.visible();
    if (state.notificationAccount !== account) return null;
    const wanted = new Set(batch.itemIds);
    const items = state.items.filter((i) => wanted.has(i.id));
    const content = notificationContent(items, batch.urgent, notificationPreferences(state.notificationPreferences), batch.counts);
    if (!content) return null;
    return prefix ? { ...content, title: copy.companies.notify(prefix, content.title) } : content;
  };

  const run = async (input: PassInput): Promise<void> => {
    if (running) return;
    const state = store.get();
    if (!state.hydrated) return;
    const account = `${input.companyId}:${input.personId}`;
    if (state.notificationAccount !== account) return;
    const receipts = state.notificationReceipts?.[account];
    const baseline = receipts === undefined;

    running = true;
    try {
      const view = store.visible();
      // The zone and the focus hours are checked inside the guard: an invalid zone is a failure, not a crash.
      const nowMs = parseInstant(input.now);
      if (nowMs === null) throw new Error("clock unreadable");
      // The baseline takes everything already there, also what focus hours would hold, so none of it rings later.
      const focused = baseline ? false : inFocusHours(nowMs, input.focusHours, input.timezone);
      const plan = collectNotificationBatches(view.items, view.notifications ?? [], input.personId, nowMs, receipts ?? [], {
        focused
      });
      if (baseline) {
        // Written even when empty: an empty list still says this device has started notifying for the account.
        record(account, plan.flatMap((b) => b.receiptIds));
        return;
      }
      if (plan.length === 0) return;
      for (const batch of plan) {
        if (store.get().notificationAccount !== account) return;
        const content = contentOf(batch, account, input.companyPrefix);
        const visible = store.visible().items.some((i) => batch.itemIds.includes(i.id));
        if (!visible) continue;
        if (content) {
          await withTimeLimit(
            deps.notify(content.title, content.body, () => contentOf(batch, account, input.companyPrefix), batch.urgent),
            limit
          );
        }
        record(account, batch.receiptIds);
      }
      failing = false;
    } catch {
      fail();
    } finally {
      running = false;
    }
  };

  return {
    run,
    get running() {
      return running;
    }
  };
}
