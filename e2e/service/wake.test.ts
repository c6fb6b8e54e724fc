import { afterEach, describe, expect, it, vi } from "vitest";
import { startService, type ServiceHandle } from "./server";
import { caller, clientId, personId, token, TEAM } from "./testkit";

let running: ServiceHandle[] = [];
afterEach(async () => {
  await Promise.all(running.map((s) => s.close()));
  running = [];
});

async function team(now?: () => number) {
  const service = await startService(now ? { now } : {});
  running.push(service);
  return { service, team: service.seed(TEAM), call: caller(service) };
}

function op(itemId: string, kind: string, payload: Record<string, unknown>) {
  return { id: clientId("op"), itemId, kind, payload, clientAt: new Date().toISOString() };
}

describe("snoozed work wakes at its time", () => {
  it("opens the item again in its owner's queue, with the end of the snooze in its history", async () => {
    let clock = Date.parse("2026-03-02T09:00:00.000Z");
    const { team: t, call } = await team(() => clock);
    const bo = token(t, "bo@acme.test");
    const cy = token(t, "cy@acme.test");
    const item = (
      await call("POST", "/items", bo, { id: clientId("i"), body: "The laptop screen flickers", urgent: false })
    ).body.item;
    expect(item.ownerId).toBe(personId(t, "cy@acme.test"));
    const until = new Date(clock + 60_000).toISOString();
    const snoozed = await call("POST", "/ops", cy, {
      ops: [op(item.id, "snooze", { until, reason: "Waiting for parts" })],
    });
    expect(snoozed.body.results[0].status).toBe("applied");

    // Before its time it stays asleep; a second later than its time it is open again.
    const cases: [number, string, string | null][] = [
      [59_000, "snoozed", until],
      [61_000, "open", null],
    ];
    const base = clock;
    for (const [after, state, snoozedUntil] of cases) {
      clock = base + after;
      const pulled = await call("GET", "/sync?since=-1", cy);
      const mine = pulled.body.items.find((i: { id: string }) => i.id === item.id);
      expect({ after, state: mine.state, snoozedUntil: mine.snoozedUntil }).toEqual({ after, state, snoozedUntil });
    }

    const page = await call("GET", `/items/${item.id}`, cy);
    expect(page.body.item).toMatchObject({ state: "open", ownerId: personId(t, "cy@acme.test"), hasSnoozed: true });
    const kinds = page.body.events.map((e: { kind: string }) => e.kind);
    expect(kinds.slice(-2)).toEqual(["snoozed", "woken"]);
    const woken = page.body.events.at(-1);
    expect(woken).toMatchObject({ actorId: null, data: { until } });
    expect(Date.parse(woken.createdAt)).toBe(base + 61_000);

    // Woken once: later pulls bring no second wake.
    clock += 60_000;
    const again = await call("GET", `/items/${item.id}`, cy);
    expect(again.body.events.filter((e: { kind: string }) => e.kind === "woken")).toHaveLength(1);
  });

  it("wakes on its own clock with nobody asking, moving the cursor for the next pull", async () => {
    const { service, team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const cy = token(t, "cy@acme.test");
    const item = (
      await call("POST", "/items", bo, { id: clientId("i"), body: "Reset my password please", urgent: false })
    ).body.item;
    const until = new Date(Date.now() + 300).toISOString();
    await call("POST", "/ops", cy, { ops: [op(item.id, "snooze", { until, reason: "After lunch" })] });
    expect(service.state.items.get(item.id)!.state).toBe("snoozed");
    const cursor = service.state.cursor;

    await vi.waitFor(() => expect(service.state.items.get(item.id)!.state).toBe("open"), {
      timeout: 4000,
      interval: 50,
    });
    expect(service.state.cursor).toBeGreaterThan(cursor);
  });
});
