// The notification pass as the controller runs it: a silent first pass, then one toast per batch on the clock.
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Item } from "@orvanet/shared";
import { ADA, harness, mountApp, type Mounted } from "../../support/controller-harness";
import { item, person } from "../../support/fixtures";

vi.setConfig({ testTimeout: 30_000 });

const START = Date.UTC(2026, 2, 2, 9, 0, 0);
const iso = (ms: number) => new Date(ms).toISOString();
const ACCOUNT = `${ADA.companyId}:${ADA.personId}`;

function arrival(id: string, at: number, extra: Partial<Item> = {}): Item {
  return item(id, {
    companyId: ADA.companyId,
    ownerId: ADA.personId,
    senderId: "p_sam",
    areaId: null,
    deliverAt: iso(at),
    deliveredAt: iso(at),
    ...extra,
  });
}

let mounted: Mounted | undefined;
beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(START);
});
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
});

describe("the controller's notification pass", () => {
  it("rings nothing for what was already there, then one toast after a quiet minute, and records its receipts", async () => {
    const people = [person(ADA.personId, { companyId: ADA.companyId }), person("p_sam", { companyId: ADA.companyId })];
    const h = harness({
      record: {
        meId: ADA.personId,
        people,
        items: ["a", "b", "c", "d"].map((id) => arrival(id, START - 3_600_000)),
        events: [],
        areas: [],
        pending: [],
        notificationAccount: ACCOUNT,
      },
    });
    mounted = await mountApp(h);
    await mounted.run(100);
    expect(h.deps.platform.notify).not.toHaveBeenCalled();
    expect(h.store.get().notificationReceipts?.[ACCOUNT]).toHaveLength(4);

    act(() => h.store.set((s) => ({ items: [...s.items, arrival("e", Date.now())] })));
    await mounted.run(30_000);
    expect(h.deps.platform.notify).not.toHaveBeenCalled();
    await mounted.run(60_000);
    expect(h.deps.platform.notify).toHaveBeenCalledTimes(1);
    expect(vi.mocked(h.deps.platform.notify).mock.calls[0]!.slice(0, 2)).toEqual(["Orvanet", "1 thing arrived."]);
    await mounted.run(120_000);
    expect(h.deps.platform.notify).toHaveBeenCalledTimes(1);
    expect(h.store.get().notificationReceipts?.[ACCOUNT]).toHaveLength(5);
  });

  it("rings urgent work that arrives between two ticks of its clock at once, and ordinary news as its minute ends", async () => {
    const people = [person(ADA.personId, { companyId: ADA.companyId }), person("p_sam", { companyId: ADA.companyId })];
    const h = harness({
      record: {
        meId: ADA.personId,
        people,
        items: [],
        events: [],
        areas: [],
        pending: [],
        notificationAccount: ACCOUNT,
        notificationReceipts: { [ACCOUNT]: [] },
      },
    });
    mounted = await mountApp(h);
    await mounted.run(10_000);
    act(() =>
      h.store.set((s) => ({
        items: [...s.items, arrival("u", Date.now(), { urgent: true }), arrival("o", Date.now())],
      })),
    );
    await mounted.run(100);
    expect(vi.mocked(h.deps.platform.notify).mock.calls.map((c) => c[0])).toEqual(["Orvanet · Urgent update"]);
    // The quiet minute after the ordinary arrival ends 10 s before the clock's next tick but one.
    await mounted.run(59_800);
    expect(h.deps.platform.notify).toHaveBeenCalledTimes(1);
    await mounted.run(300);
    expect(vi.mocked(h.deps.platform.notify).mock.calls.map((c) => c[1])).toEqual([
      "1 thing arrived.",
      "1 thing arrived.",
    ]);
  });
});
