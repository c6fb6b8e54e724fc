import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  createNotificationPass,
  NOTIFY_TIME_LIMIT_MS,
  pruneReceipts,
  RECEIPT_MAX_AGE_MS,
  RECEIPTS_PER_ACCOUNT,
  type PassInput,
} from "../../../src/app/notifications";
import { Store, type State } from "../../../src/core/state";
import type { NotificationContent } from "../../../src/shell/platform";
import { item, iso, memberState, T0 } from "../../support/fixtures";

const S = 1000;
const ACCOUNT = "c1:me";
const arrival = (id: string, at: number, extra = {}) =>
  item(id, { deliverAt: iso(at), deliveredAt: iso(at), ...extra });

interface Shown {
  title: string;
  body: string;
  latest?: () => NotificationContent | null;
  urgent?: boolean;
}

function setup(state: Partial<State> = {}, notifyImpl?: (shown: Shown) => Promise<void>) {
  const store = new Store(memberState({ items: [], notificationAccount: ACCOUNT, ...state }));
  const shown: Shown[] = [];
  const notices: string[] = [];
  // The device's clock: each `input(now)` sets it, as if the pass ran at that moment.
  let deviceNow = T0;
  const pass = createNotificationPass({
    store,
    notify: (title, body, latest, urgent) => {
      shown.push({ title, body, latest, ...(urgent ? { urgent } : {}) });
      return notifyImpl ? notifyImpl({ title, body, latest }) : Promise.resolve();
    },
    showNotice: (text) => notices.push(text),
    clock: {
      now: () => deviceNow,
      setTimeout: (fn, ms) => setTimeout(fn, ms),
      clearTimeout: (h) => clearTimeout(h as number),
    },
  });
  const input = (now: number, extra: Partial<PassInput> = {}): PassInput => {
    deviceNow = now;
    return {
      companyId: "c1",
      personId: "me",
      focusHours: null,
      timezone: "UTC",
      companyPrefix: null,
      ...extra,
    };
  };
  const receipts = () => store.get().notificationReceipts?.[ACCOUNT];
  const setNow = (now: number) => {
    deviceNow = now;
  };
  return { store, shown, notices, pass, input, receipts, setNow };
}

describe("the notification pass", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("takes the first pass as a silent baseline, then rings a new arrival once", async () => {
    const waiting = ["a", "b", "c", "d"].map((id, n) => arrival(id, T0 + n * S));
    const { store, shown, pass, input, receipts } = setup({ items: waiting });
    await pass.run(input(T0 + 100 * S));
    expect(shown).toEqual([]);
    expect(receipts()).toHaveLength(4);

    store.set((s) => ({ items: [...s.items, arrival("e", T0 + 110 * S)] }));
    await pass.run(input(T0 + 120 * S));
    expect(shown).toEqual([]);
    await pass.run(input(T0 + 170 * S));
    expect(shown.map((s) => [s.title, s.body])).toEqual([["Orvanet", "1 thing arrived."]]);
    await pass.run(input(T0 + 200 * S));
    expect(shown).toHaveLength(1);
    expect(receipts()).toHaveLength(5);
  });

  it("writes an empty baseline, so the first arrival after it rings", async () => {
    const { store, shown, pass, input, receipts } = setup();
    await pass.run(input(T0));
    expect(receipts()).toEqual([]);
    store.set({ items: [arrival("a", T0 + S)] });
    await pass.run(input(T0 + 90 * S));
    expect(shown).toHaveLength(1);
  });

  it("takes news held by focus hours into the baseline, so it never rings afterwards", async () => {
    const focusHours = { start: "00:00", end: "23:59", weekends: true };
    const { shown, pass, input, receipts } = setup({ items: [arrival("a", T0 - 3600 * S)] });
    await pass.run(input(T0, { focusHours }));
    expect(receipts()).toEqual([`delivery:a:${iso(T0 - 3600 * S)}`]);
    await pass.run(input(T0 + 86_400 * S));
    expect(shown).toEqual([]);
  });

  it("holds ordinary news in focus hours, lets urgent news through, and rings one summary afterwards", async () => {
    const focusHours = { start: "08:00", end: "10:00", weekends: false };
    const { store, shown, pass, input } = setup({ notificationReceipts: { [ACCOUNT]: [] } });
    store.set({ items: [arrival("a", T0), arrival("b", T0 + S), arrival("u", T0 + 2 * S, { urgent: true })] });
    await pass.run(input(T0 + 120 * S, { focusHours }));
    expect(shown.map((s) => [s.title, s.urgent === true])).toEqual([["Orvanet · Urgent update", true]]);
    await pass.run(input(T0 + 3600 * S, { focusHours }));
    expect(shown.map((s) => [s.body, s.urgent === true])).toEqual([
      ["1 thing arrived.", true],
      ["2 things arrived.", false],
    ]);
  });

  it("records the news and shows nothing while notifications are off", async () => {
    const { shown, pass, input, receipts } = setup({
      items: [arrival("a", T0)],
      notificationReceipts: { [ACCOUNT]: [] },
      notificationPreferences: { enabled: false, previews: false },
    });
    await pass.run(input(T0 + 120 * S));
    expect(shown).toEqual([]);
    expect(receipts()).toEqual([`delivery:a:${iso(T0)}`]);
  });

  it("puts the company in front of the title, also in the latest content, which is empty once the account changed", async () => {
    const { store, shown, pass, input } = setup({
      items: [arrival("a", T0, { body: "Renew the lease" })],
      notificationReceipts: { [ACCOUNT]: [] },
      notificationPreferences: { enabled: true, previews: true },
    });
    await pass.run(input(T0 + 120 * S, { companyPrefix: "Acme" }));
    expect(shown[0]).toMatchObject({ title: "Acme: Orvanet", body: "Renew the lease" });
    expect(shown[0]!.latest?.()).toEqual({ title: "Acme: Orvanet", body: "Renew the lease" });
    store.set({ notificationAccount: "c1:sam" });
    expect(shown[0]!.latest?.()).toBeNull();
  });

  it.each([
    ["another account's notices", { notificationAccount: "c1:sam" }],
    ["a store not yet hydrated", { hydrated: false }],
  ])("does nothing with %s", async (_name, state) => {
    const { shown, pass, input, receipts } = setup({ items: [arrival("a", T0)], ...state });
    await pass.run(input(T0 + 120 * S));
    expect(shown).toEqual([]);
    expect(receipts()).toBeUndefined();
  });

  it("shows the failure notice once per streak of failures and plans the failed batch again", async () => {
    let failing = true;
    const { shown, notices, pass, input, receipts, store } = setup(
      { items: [arrival("a", T0)], notificationReceipts: { [ACCOUNT]: [] } },
      () => (failing ? Promise.reject(new Error("permission query failed")) : Promise.resolve()),
    );
    for (let n = 0; n < 3; n++) await pass.run(input(T0 + (120 + 30 * n) * S));
    expect(shown).toHaveLength(3);
    expect(notices).toEqual(["A notification could not be shown. Your work is still in Orvanet."]);
    expect(receipts()).toEqual([]);

    failing = false;
    await pass.run(input(T0 + 300 * S));
    expect(receipts()).toHaveLength(1);
    failing = true;
    store.set((s) => ({ items: [...s.items, arrival("b", T0 + 300 * S)] }));
    await pass.run(input(T0 + 400 * S));
    expect(notices).toHaveLength(2);
  });

  it("gives up on a notify that never settles, so later passes still run", async () => {
    const { notices, pass, input, shown } = setup(
      { items: [arrival("a", T0)], notificationReceipts: { [ACCOUNT]: [] } },
      () => new Promise<void>(() => {}),
    );
    const run = pass.run(input(T0 + 120 * S));
    expect(pass.running).toBe(true);
    await vi.advanceTimersByTimeAsync(NOTIFY_TIME_LIMIT_MS);
    await run;
    expect(pass.running).toBe(false);
    expect(notices).toHaveLength(1);
    const again = pass.run(input(T0 + 150 * S));
    await vi.advanceTimersByTimeAsync(NOTIFY_TIME_LIMIT_MS);
    await again;
    expect(shown).toHaveLength(2);
    expect(notices).toHaveLength(1);
  });

  it.each([["an invalid zone", { timezone: "Not/AZone" }, 1, 0]])(
    "plans with %s inside the guard",
    async (_name, extra, rung, noticed) => {
      const { notices, pass, input, shown } = setup({
        items: [arrival("a", T0)],
        notificationReceipts: { [ACCOUNT]: [] },
      });
      const focusHours = { start: "08:00", end: "09:00", weekends: false };
      await expect(pass.run({ ...input(T0 + 120 * S, { focusHours }), ...extra })).resolves.toBeUndefined();
      expect(shown).toHaveLength(rung);
      expect(notices).toHaveLength(noticed);
      expect(pass.running).toBe(false);
    },
  );

  it("runs one pass at a time, and news that came meanwhile rings once it ends", async () => {
    let release = () => {};
    const { pass, input, shown, store } = setup(
      { items: [arrival("a", T0)], notificationReceipts: { [ACCOUNT]: [] } },
      () => new Promise<void>((resolve) => (release = resolve)),
    );
    const first = pass.run(input(T0 + 120 * S));
    await pass.run(input(T0 + 121 * S));
    expect(shown).toHaveLength(1);
    store.set((s) => ({ items: [...s.items, arrival("u", T0 + 121 * S, { urgent: true })] }));
    await pass.run(input(T0 + 121 * S));
    release();
    await first;
    await vi.advanceTimersByTimeAsync(0);
    expect(shown.map((s) => s.title)).toEqual(["Orvanet", "Orvanet · Urgent update"]);
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(shown).toHaveLength(2);
  });

  it("plans with the device's clock as it runs, and runs again when the held batch's quiet minute ends", async () => {
    const { pass, input, shown, store, setNow } = setup({ notificationReceipts: { [ACCOUNT]: [] } });
    store.set({ items: [arrival("a", T0 + 10 * S), arrival("u", T0 + 10 * S, { urgent: true })] });
    await pass.run(input(T0 + 10 * S));
    expect(shown.map((s) => s.title)).toEqual(["Orvanet · Urgent update"]);
    // Nothing else runs the pass: its own timer does, when the minute after the ordinary arrival is over.
    setNow(T0 + 69 * S);
    await vi.advanceTimersByTimeAsync(59 * S);
    expect(shown).toHaveLength(1);
    setNow(T0 + 70 * S);
    await vi.advanceTimersByTimeAsync(S);
    expect(shown.map((s) => s.body)).toEqual(["1 thing arrived.", "1 thing arrived."]);
    pass.stop();
  });

  it("rings ordinary news from a service whose clock runs 30 s ahead a quiet minute after the device had it", async () => {
    const { pass, input, shown, store, setNow } = setup({ notificationReceipts: { [ACCOUNT]: [] } });
    store.set({ items: [arrival("a", T0 + 40 * S)] });
    await pass.run(input(T0 + 10 * S));
    expect(shown).toEqual([]);
    setNow(T0 + 70 * S);
    await vi.advanceTimersByTimeAsync(60 * S);
    expect(shown.map((s) => s.body)).toEqual(["1 thing arrived."]);
    pass.stop();
  });

  it("rings news once that left the record and came back unchanged, while other news rang meanwhile", async () => {
    const first = arrival("a", T0, { urgent: true });
    const { pass, input, shown, store, receipts } = setup({ items: [first], notificationReceipts: { [ACCOUNT]: [] } });
    await pass.run(input(T0 + S));
    expect(shown).toHaveLength(1);
    // Gone for a while (a pull, a short loss of access); something else rings and its receipts are written.
    store.set({ items: [arrival("b", T0 + 2 * S, { urgent: true })] });
    await pass.run(input(T0 + 3 * S));
    expect(shown).toHaveLength(2);
    expect(receipts()).toContain(`delivery:a:${iso(T0)}`);
    store.set((s) => ({ items: [...s.items, first] }));
    await pass.run(input(T0 + 4 * S));
    expect(shown).toHaveLength(2);
  });
});

describe("pruneReceipts", () => {
  const NOW = T0 + RECEIPT_MAX_AGE_MS + 3_600 * S;
  const recent = iso(NOW - 3_600 * S);
  const old = iso(NOW - RECEIPT_MAX_AGE_MS - S);
  const notices = [
    { id: "n_recent", itemId: "a", at: recent },
    { id: "n_old", itemId: "a", at: old },
  ];
  it.each([
    ["an arrival whatever the record holds now", [`delivery:gone:${recent}`], [`delivery:gone:${recent}`]],
    [
      "each receipt once, where it was first dealt with",
      [`delivery:a:${recent}`, "reply:n_x", `delivery:a:${recent}`],
      [`delivery:a:${recent}`, "reply:n_x"],
    ],
    [
      "not an arrival delivered more than 30 days ago",
      [`delivery:a:${old}`, `delivery:b:${recent}`],
      [`delivery:b:${recent}`],
    ],
    ["not a notice dated more than 30 days ago", ["reply:n_old", "reply:n_recent"], ["reply:n_recent"]],
    ["a notice no longer listed, whose age is unknown", ["reply:n_gone"], ["reply:n_gone"]],
    [
      "a receipt of an unreadable instant",
      ["delivery:a:soon", "delivery:nocolon"],
      ["delivery:a:soon", "delivery:nocolon"],
    ],
  ])("keeps %s", (_name, receipts, kept) => {
    expect(pruneReceipts(receipts, NOW, notices)).toEqual(kept);
  });

  it("keeps the newest 5,000 per account", () => {
    const many = Array.from({ length: RECEIPTS_PER_ACCOUNT + 2 }, (_v, n) => `reply:n${n}`);
    const kept = pruneReceipts(many, NOW);
    expect(kept).toHaveLength(RECEIPTS_PER_ACCOUNT);
    expect(kept[0]).toBe("reply:n2");
    expect(kept[kept.length - 1]).toBe(`reply:n${RECEIPTS_PER_ACCOUNT + 1}`);
  });
});
