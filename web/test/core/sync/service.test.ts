// @vitest-environment node
// The engine and the live channel against the local service on loopback. The engine runs on a virtual clock
// (its timers are injected); the network is real.
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import WebSocket from "ws";
import { markDone, reply as replyRule, type Item } from "@orvanet/shared";
import { setTransport } from "../../../src/core/api";
import type { Session } from "../../../src/core/api/types";
import { ConnectedSync, setConnectedDeps } from "../../../src/core/sync";
import { createItemActions } from "../../../src/core/actions";
import { id } from "../../../src/core/records/ids";
import { Store, initialState, type State } from "../../../src/core/state";
import { httpTransport, setLiveDeps, type LiveSocket } from "../../../src/core/sync/socket";
import { TALK_EVENT } from "../../../src/core/sync/talk-events";
import { useLocalService, type LocalService, type Seeded } from "../../support/service-harness";

type Service = LocalService & {
  push(frame: unknown, target?: Record<string, string>): number;
  state: LocalService["state"] & {
    items: Map<string, Item>;
    events: { event: { id: string; itemId: string; kind: string; data: Record<string, unknown> } }[];
    attachments: Map<string, unknown>;
    opResults: Map<string, unknown>;
    cursor: number;
  };
};

const service = useLocalService<Service>();
let team: Seeded;

const TEAM = {
  company: { name: "Acme" },
  people: [
    { name: "Ada Admin", email: "ada@acme.test", isAdmin: true },
    { name: "Bo Books", email: "bo@acme.test" },
  ],
  areas: [
    { name: "Finance", aliases: ["invoice", "invoices", "billing"], owners: ["bo@acme.test"] },
    { name: "General", owners: ["ada@acme.test"], catchAll: true },
  ],
};

beforeAll(() => {
  team = service.seed(TEAM);
});
afterEach(() => {
  setConnectedDeps();
  setLiveDeps();
});

const bo = () => team.people.find((p) => p.email === "bo@acme.test")!;
const session = (): Session => ({ token: bo().token, companyId: team.companyId, personId: bo().id, expiresAt: "" });
const realTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

/** Waits for a condition on the real network, in turns, up to a bound of turns. */
async function until(check: () => boolean, turns = 2_000): Promise<void> {
  for (let i = 0; i < turns; i++) {
    if (check()) return;
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
  throw new Error("condition not reached");
}

/** Timers the engine runs on, advanced by the test; real requests are awaited between steps. */
class VirtualClock {
  // The store stamps ready times with the real clock; start from it.
  now = Date.now();
  private timers = new Map<number, { at: number; fn: () => void; every?: number }>();
  private next = 1;
  inFlight = 0;

  deps() {
    return {
      now: () => this.now,
      setTimeout: (fn: () => void, ms: number) => this.add(fn, ms),
      clearTimeout: (h: unknown) => void this.timers.delete(h as number),
      setInterval: (fn: () => void, ms: number) => this.add(fn, ms, ms),
      clearInterval: (h: unknown) => void this.timers.delete(h as number),
    };
  }

  private add(fn: () => void, ms: number, every?: number): number {
    const handle = this.next++;
    this.timers.set(handle, { at: this.now + Math.max(0, ms), fn, every });
    return handle;
  }

  /** Counts a real call as in flight until it settles. */
  track<A extends unknown[], R>(fn: (...args: A) => Promise<R>): (...args: A) => Promise<R> {
    return async (...args: A) => {
      this.inFlight++;
      try {
        return await fn(...args);
      } finally {
        this.inFlight--;
      }
    };
  }

  async settle(): Promise<void> {
    let quiet = 0;
    for (let i = 0; i < 5_000 && quiet < 3; i++) {
      await realTurn();
      quiet = this.inFlight === 0 ? quiet + 1 : 0;
    }
  }

  async advance(ms: number): Promise<void> {
    const end = this.now + ms;
    for (let guard = 0; guard < 10_000; guard++) {
      await this.settle();
      let due: [number, { at: number; fn: () => void; every?: number }] | undefined;
      for (const entry of this.timers) if (entry[1].at <= end && (!due || entry[1].at < due[1].at)) due = entry;
      if (!due) break;
      const [handle, timer] = due;
      this.now = Math.max(this.now, timer.at);
      if (timer.every !== undefined) timer.at = this.now + timer.every;
      else this.timers.delete(handle);
      timer.fn();
    }
    this.now = end;
    await this.settle();
  }
}

function engineOn(clock: VirtualClock, state: Partial<State> = {}) {
  const store = new Store({ ...initialState(), hydrated: true, meId: bo().id, ...state });
  store.connected = true;
  const saved: State[] = [];
  setConnectedDeps({
    ...clock.deps(),
    save: async (s) => {
      saved.push(s);
    },
    window: null,
    document: null,
    live: () => ({ onBump: () => () => {} }),
  });
  const notices: string[] = [];
  const engine = new ConnectedSync(
    store,
    session(),
    (t) => notices.push(t),
    () => notices.push("expired"),
  );
  return { store, engine, notices, saved };
}

/** Wraps the service calls of the engine so that the clock knows when real requests are in flight. */
async function tracked(clock: VirtualClock) {
  const api = await import("../../../src/core/api");
  return {
    capabilities: clock.track(api.capabilities),
    pull: clock.track(api.pull),
    pushOps: clock.track(api.pushOps),
    createItem: clock.track(api.createItem),
    uploadAttachment: clock.track(api.uploadAttachment),
    acknowledgeReplies: clock.track(api.acknowledgeReplies),
  };
}

/** An engine on the real service, started, with its first second run. */
async function startedOnService(clock: VirtualClock) {
  const wired = engineOn(clock);
  setConnectedDeps({ ...clock.deps(), ...(await tracked(clock)), save: async () => {}, window: null, document: null });
  wired.engine.start();
  await clock.advance(1_000);
  return wired;
}

function newRequest(store: Store, body: string): string {
  const itemId = id("i");
  const now = new Date().toISOString();
  const s = session();
  const local: Item = {
    id: itemId,
    companyId: s.companyId,
    visibility: "public",
    type: "request",
    body,
    senderId: s.personId,
    ownerId: null,
    areaId: null,
    fallbackOwnerId: null,
    state: "needs_routing",
    dueAt: now,
    dueIsInferred: true,
    urgent: false,
    deliverAt: null,
    deliveredAt: null,
    closedAt: null,
    outcome: null,
    snoozedUntil: null,
    hasSnoozed: false,
    hasReopened: false,
    routingId: null,
    watcherIds: [],
    version: 0,
    createdAt: now,
    updatedAt: now,
  };
  store.batch(() => {
    store.addItem(local, []);
    store.set({
      pending: [
        ...store.get().pending,
        {
          id: id("op"),
          itemId,
          kind: "create",
          at: now,
          companyId: s.companyId,
          personId: s.personId,
          payload: { visibility: "public", body, urgent: false, clarifyingAreaId: null },
        },
      ],
    });
  });
  return itemId;
}

describe("the live channel against the local service", () => {
  it("opens /live with no query and exactly the token subprotocol, asks for a pull, and relays talk frames", async () => {
    const target = new EventTarget();
    const heard: unknown[] = [];
    target.addEventListener(TALK_EVENT, (e) => heard.push((e as CustomEvent).detail));
    setLiveDeps({ WebSocket: WebSocket as unknown as new (url: string, protocols: string[]) => LiveSocket, target });
    const bumps: number[] = [];
    const close = httpTransport(service.url, bo().token).onBump((c) => bumps.push(c));
    await until(() => bumps.length > 0);
    const handshake = service.requests().find((r) => (r as { live?: boolean }).live)!;
    expect(handshake).toMatchObject({ path: "/live", query: "" });
    // The service opens /live only for exactly one offered subprotocol carrying a live token: the bump proves it.
    expect(JSON.stringify(handshake)).not.toContain(bo().token);
    const talkId = id("tk");
    service.push({ type: "talk", talkId }, { personId: bo().id });
    await until(() => heard.length > 0);
    expect(heard).toEqual([{ talkId, notify: false }]);
    close();
  });
});

describe("the engine against the local service", () => {
  it("routes a new request, and a 503 then 200 sends the same operation id twice, applied once", async () => {
    const clock = new VirtualClock();
    const { store, engine } = await startedOnService(clock);
    expect(store.get().people.map((p) => p.id)).toContain(bo().id);

    const itemId = newRequest(store, "Please pay this invoice");
    await clock.advance(1_000);
    expect(store.get().items.find((i) => i.id === itemId)).toMatchObject({ state: "open", ownerId: bo().id });

    const current = store.get().items.find((i) => i.id === itemId)!;
    const ruled = replyRule(current, "On it", {
      actorId: bo().id,
      companyMember: true,
      clock: { now: () => new Date().toISOString() },
      eventId: () => id("e"),
    });
    if (!ruled.ok) throw new Error(ruled.reason);
    service.script("POST", "/ops", [{ status: 503 }]);
    store.applyItem(ruled.item, ruled.events, null);
    const opId = store.get().pending[0]!.id;
    await clock.advance(5_000);
    const sends = service
      .requests()
      .filter((r) => r.path === "/ops")
      .map((r) => JSON.parse(r.body).ops[0].id);
    expect(sends).toEqual([opId, opId]);
    const replies = service.state.events.filter((e) => e.event.kind === "reply" && e.event.data.operationId === opId);
    expect(replies).toHaveLength(1);
    expect(store.get().pending).toEqual([]);
    engine.stop();
  });

  it("takes the service's copy of an item whose acknowledged operation's answer was lost while a pull moved past it", async () => {
    const clock = new VirtualClock();
    const { store, engine } = engineOn(clock);
    const page = new EventTarget();
    setConnectedDeps({
      ...clock.deps(),
      ...(await tracked(clock)),
      save: async () => {},
      window: page,
      document: null,
    });
    engine.start();
    await clock.advance(1_000);
    const itemId = newRequest(store, "Please pay invoice 77");
    await clock.advance(2_000);
    const routed = store.get().items.find((i) => i.id === itemId)!;
    expect(routed).toMatchObject({ state: "open", ownerId: bo().id });

    // The done reaches the service but its answer is lost; meanwhile someone else's change moves the cursor
    // and a pull runs before the retry.
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    const realFetch = globalThis.fetch;
    let lose = true;
    setTransport({
      fetch: async (input, init) => {
        const url = String(input instanceof Request ? input.url : input);
        if (!lose || !url.endsWith("/ops")) return realFetch(input, init);
        lose = false;
        await realFetch(input, init);
        await realFetch(`${service.url}/items`, {
          method: "POST",
          headers: {
            "content-type": "application/json",
            authorization: `Bearer ${ada.token}`,
            "x-orvanet-client": "web",
          },
          body: JSON.stringify({
            id: id("i"),
            body: "Order new chairs",
            visibility: "public",
            urgent: false,
            clarifyingAreaId: null,
          }),
        });
        page.dispatchEvent(new Event("focus"));
        throw new TypeError("fetch failed");
      },
    });
    const ruled = markDone(routed, null, {
      actorId: bo().id,
      companyMember: true,
      clock: { now: () => new Date(clock.now).toISOString() },
      eventId: () => id("e"),
    });
    if (!ruled.ok) throw new Error(ruled.reason);
    store.applyItem(ruled.item, ruled.events, null);
    for (let i = 0; i < 20 && store.get().pending.length > 0; i++) await clock.advance(2_000);
    await clock.advance(20_000);
    engine.stop();

    expect(lose).toBe(false);
    expect(store.get().pending).toEqual([]);
    const theirs = service.state.items.get(itemId)!;
    expect(store.get().items.find((i) => i.id === itemId)).toEqual(theirs);
    const serviceEvents = service.state.events.map((e) => e.event).filter((e) => e.itemId === itemId);
    const deviceEvents = store.get().events.filter((e) => e.itemId === itemId);
    expect(deviceEvents.map((e) => e.id).sort()).toEqual(serviceEvents.map((e) => e.id).sort());
  });

  /** A request of Ada's straight to the service, as her own device would send it; answers the new item's id. */
  async function adaSends(body: string): Promise<string> {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    const itemId = id("i");
    const res = await fetch(`${service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${ada.token}`, "x-orvanet-client": "web" },
      body: JSON.stringify({ id: itemId, body, visibility: "public", urgent: false, clarifyingAreaId: null }),
    });
    expect(res.status).toBe(200);
    return itemId;
  }

  it("refuses pull answers with a broken envelope whole, keeps its cursor, and takes new work once they are sound", async () => {
    const clock = new VirtualClock();
    const { store, engine, notices } = await startedOnService(clock);
    const before = store.get().cursor;
    const taken: number[] = [];
    store.subscribe(() => taken.push(store.get().cursor));
    service.script("GET", "/sync", [
      { status: 200, body: { cursor: "999999", items: [], events: [] } },
      { status: 200, body: { cursor: 999_999, items: {}, events: [] } },
      { status: 200, body: { cursor: 999_999.5, items: [], events: [], notifications: "none" } },
    ]);
    const itemId = await adaSends("Invoice 12 needs paying");
    await clock.advance(15_000);
    expect(service.requests().filter((r) => r.path === "/sync" && r.scripted).length).toBeGreaterThanOrEqual(1);
    for (let i = 0; i < 10 && !store.get().items.some((it) => it.id === itemId); i++) await clock.advance(10_000);
    expect(store.get().items.some((it) => it.id === itemId)).toBe(true);
    expect(store.get().cursor).toBe(service.state.cursor);
    expect(store.get().cursor).toBeGreaterThan(before);
    expect(Math.max(...taken)).toBe(service.state.cursor);
    expect(notices).toEqual(["That didn’t work. Nothing was lost. Try again."]);
    engine.stop();
  });

  it("after a cursor far ahead of the service's, one snapshot brings the work the service's lower cursor skipped", async () => {
    const clock = new VirtualClock();
    const { store, engine } = await startedOnService(clock);
    // A sound answer but for its cursor, far ahead of the service's own.
    const real = await (
      await fetch(`${service.url}/sync?since=-1`, { headers: { authorization: `Bearer ${bo().token}` } })
    ).json();
    service.script("GET", "/sync", [{ status: 200, body: { ...real, snapshot: false, cursor: 999_999 } }]);
    await clock.advance(15_000);
    expect(store.get().cursor).toBe(999_999);
    // Work arrives on the service; asked for changes after 999999, a service says "none, and my cursor is n".
    const itemId = await adaSends("Invoice 13 needs paying");
    service.script("GET", "/sync", [
      { status: 200, body: { ...real, snapshot: false, cursor: service.state.cursor, items: [], events: [] } },
    ]);
    await clock.advance(15_000);
    await clock.advance(2_000);
    expect(store.get().items.some((it) => it.id === itemId)).toBe(true);
    expect(store.get().cursor).toBe(service.state.cursor);
    expect(
      service
        .requests()
        .filter((r) => r.path === "/sync")
        .map((r) => r.query)
        .slice(-2),
    ).toEqual(["?since=999999", "?since=-1"]);
    engine.stop();
  });

  it("survives a chaos run: every operation lands exactly once and the device ends equal to the service", async () => {
    const clock = new VirtualClock();
    const { store, engine } = engineOn(clock);
    // A seeded random source, so that a failing run can be repeated.
    let seed = 20260302;
    const rand = () => {
      seed = (seed * 1_103_515_245 + 12_345) % 2 ** 31;
      return seed / 2 ** 31;
    };
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    const page = new EventTarget();
    let chaos = true;
    const realFetch = globalThis.fetch;
    // Someone else's change on the service, so that the cursor moves while the device's answer is lost.
    const elsewhere = (n: number) =>
      realFetch(`${service.url}/items`, {
        method: "POST",
        headers: {
          "content-type": "application/json",
          authorization: `Bearer ${ada.token}`,
          "x-orvanet-client": "web",
        },
        body: JSON.stringify({
          id: id("i"),
          body: `Invoice ${n} from Ada`,
          visibility: "public",
          urgent: false,
          clarifyingAreaId: null,
        }),
      });
    let lostThenPulled = 0;
    const faults = { malformed: 0, ahead: 0, behind: 0, ackAhead: 0, stuck: 0, slowUploads: 0 };
    // For a stretch of the run the service fails every operation on one item, as a service with one bad row does.
    let stuckItem: string | null = null;
    let stuckWindow = false;
    const appliedMeanwhile = new Set<string>();
    const json = (body: unknown) =>
      new Response(JSON.stringify(body), { status: 200, headers: { "content-type": "application/json" } });
    setTransport({
      fetch: async (input, init) => {
        if (!chaos) return realFetch(input, init);
        const url = new URL(String(input));
        const method = init?.method ?? "GET";
        // A device whose cursor lies ahead of the service's meets a service that answers with its own, lower one
        // ("nothing after yours"), as a real service does, instead of a snapshot.
        const since = Number(url.searchParams.get("since"));
        if (url.pathname === "/sync" && since > service.state.cursor) {
          faults.behind++;
          url.searchParams.set("since", String(service.state.cursor));
          return realFetch(url.toString(), init);
        }
        if (url.pathname === "/ops" && method === "POST" && stuckItem !== null) {
          const sent = JSON.parse(String(init?.body ?? "{}")) as { ops?: { itemId?: string; id?: string }[] };
          const first = sent.ops?.[0];
          if (stuckWindow && first?.itemId === stuckItem) {
            faults.stuck++;
            return new Response(JSON.stringify({ error: "Busy." }), { status: 503 });
          }
          if (stuckWindow && first?.id) appliedMeanwhile.add(first.id);
        }
        if (url.pathname === "/attachments") {
          // A slow link: the file takes its time.
          faults.slowUploads++;
          await new Promise((resolve) => setTimeout(resolve, 20 + Math.floor(rand() * 60)));
        }
        const fault = rand();
        if (fault < 0.04) {
          // Taken, then answered with an envelope that is wrong: refused whole.
          faults.malformed++;
          await realFetch(input, init);
          const broken = [
            { cursor: "7", items: [], events: [], results: [] },
            { cursor: -1, items: [], events: [], results: [] },
            { cursor: 3, items: {}, events: [], results: "x" },
            null,
          ];
          return json(broken[Math.floor(rand() * broken.length)]);
        }
        if (fault < 0.06 && url.pathname === "/sync") {
          // A sound answer but for its cursor, far ahead of the service's own.
          faults.ahead++;
          const body = await (await realFetch(input, init)).json();
          return json({ ...body, cursor: 999_999 + Math.floor(rand() * 1_000) });
        }
        if (fault < 0.07 && url.pathname === "/ops" && method === "POST") {
          // An acknowledgement at a cursor the service never reaches, with no changes to merge.
          faults.ackAhead++;
          const { sync: _sync, ...body } = await (await realFetch(input, init)).json();
          return json({ ...body, cursor: 999_999 });
        }
        const roll = rand();
        if (roll < 0.08) throw new TypeError("fetch failed"); // dropped before it arrived
        if (roll < 0.14) {
          await realFetch(input, init); // took effect, answer lost
          throw new TypeError("fetch failed");
        }
        if (roll < 0.2) {
          // Took effect, answer lost, and a pull passes the cursor over it before the retry.
          await realFetch(input, init);
          await elsewhere(lostThenPulled++);
          page.dispatchEvent(new Event("focus"));
          throw new TypeError("fetch failed");
        }
        if (roll < 0.26) {
          await realFetch(input, init); // duplicated on the way
          return realFetch(input, init);
        }
        if (roll < 0.31) return new Response(JSON.stringify({ error: "Busy." }), { status: 503 });
        if (roll < 0.34) return new Response("", { status: 429 });
        if (roll < 0.46) await new Promise((resolve) => setTimeout(resolve, Math.floor(rand() * 10)));
        return realFetch(input, init);
      },
    });
    setConnectedDeps({
      ...clock.deps(),
      ...(await tracked(clock)),
      save: async () => {},
      window: page,
      document: null,
    });
    engine.start();
    await clock.advance(2_000);

    const creates: string[] = [];
    const replyOps: string[] = [];
    const pinOps: string[] = [];
    const uploads: string[] = [];
    const outcome = { refused: 0, discarded: 0, retried: 0 };
    const given = new Set<string>();
    const actions = createItemActions({
      store,
      session: session(),
      apiOrigin: service.url,
      now: () => new Date(clock.now).toISOString(),
      saveRecord: async () => {},
    });
    // The person deals with what the service turned down: some given up, some sent again once seen.
    const resolveRefused = () => {
      for (const entry of actions.attention()) {
        outcome.refused++;
        if (rand() < 0.5 || entry.kind === "reply" || entry.kind === "set_pin") {
          // A reply or pin refused on an item the service has closed meanwhile would be refused again.
          outcome.discarded++;
          given.add(entry.opId);
          actions.discardOperation(entry.opId);
        } else {
          outcome.retried++;
          actions.reviewOperation(entry.opId);
          actions.retryOperation(entry.opId);
        }
      }
    };
    const ACTIONS = 300;
    const ctx = () => ({
      actorId: bo().id,
      companyMember: true,
      clock: { now: () => new Date(clock.now).toISOString() },
      eventId: () => id("e"),
    });
    for (let n = 0; n < ACTIONS; n++) {
      const roll = rand();
      const mine = store
        .get()
        .items.filter((i) => i.state !== "done" && i.state !== "needs_routing" && i.ownerId === bo().id);
      if (roll < 0.3 || mine.length === 0) {
        creates.push(newRequest(store, `Invoice number ${n} needs paying`));
      } else if (roll < 0.65) {
        const target = mine[Math.floor(rand() * mine.length)]!;
        const ruled = replyRule(target, `Reply ${n}`, ctx());
        if (ruled.ok) {
          store.applyItem(ruled.item, ruled.events, null);
          replyOps.push(store.get().pending[store.get().pending.length - 1]!.id);
        }
      } else if (roll < 0.75) {
        const target = mine[Math.floor(rand() * mine.length)]!;
        const ruled = markDone(target, null, ctx());
        if (ruled.ok) store.applyItem(ruled.item, ruled.events, null);
      } else if (roll < 0.8) {
        // Done against a version the item has moved past: the service's guard turns it down.
        const target = mine[Math.floor(rand() * mine.length)]!;
        store.set({
          pending: [
            ...store.get().pending,
            {
              id: id("op"),
              itemId: target.id,
              kind: "done",
              at: new Date().toISOString(),
              companyId: team.companyId,
              personId: bo().id,
              payload: { outcome: null, expectedVersion: target.version - 1 },
            },
          ],
        });
      } else if (roll < 0.85) {
        const target = mine[Math.floor(rand() * mine.length)]!;
        const fileId = id("att");
        uploads.push(fileId);
        const file = {
          id: fileId,
          itemId: target.id,
          companyId: team.companyId,
          filename: `scan-${n}.txt`,
          contentType: "text/plain",
          base64: btoa(`scan ${n} `.repeat(200)),
        };
        store.set({
          localFiles: [...(store.get().localFiles ?? []), file],
          pending: [
            ...store.get().pending,
            {
              id: fileId,
              itemId: target.id,
              kind: "attachment",
              at: new Date().toISOString(),
              companyId: team.companyId,
              personId: bo().id,
              payload: { ...file },
            },
          ],
        });
      } else {
        const target = mine[Math.floor(rand() * mine.length)]!;
        const pinId = id("op");
        pinOps.push(pinId);
        store.set({
          pending: [
            ...store.get().pending,
            {
              id: pinId,
              itemId: target.id,
              kind: "set_pin",
              at: new Date().toISOString(),
              companyId: team.companyId,
              personId: bo().id,
              payload: { pinned: rand() < 0.5 },
            },
          ],
        });
      }
      if (n === 60) stuckItem = mine[0]?.id ?? null;
      stuckWindow = stuckItem !== null && n >= 60 && n < 160;
      if (n % 25 === 24) resolveRefused();
      await clock.advance(Math.floor(rand() * 1_500));
    }

    // The network heals; the outbox drains, and what the service turned down is dealt with.
    chaos = false;
    stuckWindow = false;
    for (let i = 0; i < 200 && store.get().pending.length > 0; i++) {
      resolveRefused();
      await clock.advance(5_000);
    }
    await clock.advance(20_000);
    engine.stop();

    expect(lostThenPulled).toBeGreaterThan(5);
    // Each fault met the device at least once.
    if (process.env.ORVANET_DEBUG) console.log(faults);
    expect(Math.min(faults.malformed, faults.ahead, faults.behind, faults.ackAhead)).toBeGreaterThan(0);
    expect(Math.min(faults.stuck, faults.slowUploads, outcome.discarded, outcome.retried)).toBeGreaterThan(0);
    // While one item's operations kept failing, other items' work went on.
    expect(appliedMeanwhile.size).toBeGreaterThan(10);
    expect(store.get().pending).toEqual([]);
    const discardedUploads = new Set(
      uploads.filter((fileId) => !(store.get().localFiles ?? []).some((f) => f.id === fileId)),
    );
    for (const fileId of uploads) {
      if (!discardedUploads.has(fileId)) expect(service.state.attachments.has(fileId)).toBe(true);
    }
    for (const itemId of creates) expect(service.state.items.has(itemId)).toBe(true);
    const replyCounts = new Map<string, number>();
    for (const { event } of service.state.events) {
      const opId = event.data?.operationId;
      if (event.kind === "reply" && typeof opId === "string") replyCounts.set(opId, (replyCounts.get(opId) ?? 0) + 1);
    }
    for (const opId of replyOps) expect([opId, replyCounts.get(opId) ?? 0]).toEqual([opId, given.has(opId) ? 0 : 1]);
    for (const opId of pinOps) expect(service.state.opResults.has(opId) || given.has(opId)).toBe(true);

    // The device holds exactly the service's copies: every item whole, and every event of the company.
    const byId = <T extends { id: string }>(list: Iterable<T>) => [...list].sort((a, b) => (a.id < b.id ? -1 : 1));
    const theirItems = byId([...service.state.items.values()].filter((i) => i.companyId === team.companyId));
    expect(byId(store.get().items)).toEqual(theirItems);
    const held = new Set(theirItems.map((i) => i.id));
    const theirEvents = service.state.events
      .map((e) => e.event)
      .filter((e) => held.has(e.itemId))
      .map((e) => e.id)
      .sort();
    expect(
      store
        .get()
        .events.map((e) => e.id)
        .sort(),
    ).toEqual(theirEvents);
  }, 120_000);
});

describe("refused work against the local service's version guard", () => {
  let crew: Seeded;
  beforeAll(() => {
    crew = service.seed({
      company: { name: "Guard" },
      people: [
        { name: "Ada Guard", email: "ada@guard.test", isAdmin: true },
        { name: "Bo Guard", email: "bo@guard.test" },
        { name: "Cy Guard", email: "cy@guard.test" },
      ],
      areas: [
        { name: "Finance", aliases: ["invoice", "invoices"], owners: ["bo@guard.test", "cy@guard.test"] },
        { name: "General", owners: ["ada@guard.test"], catchAll: true },
      ],
    });
  });
  const who = (name: string) => crew.people.find((p) => p.email === `${name}@guard.test`)!;
  const call = async (token: string, path: string, body: unknown) => {
    const res = await fetch(`${service.url}${path}`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${token}`, "x-orvanet-client": "web" },
      body: JSON.stringify(body),
    });
    return (await res.json()) as { results?: { status: string }[] };
  };
  const wireOp = (itemId: string, kind: string, payload: Record<string, unknown>) => ({
    ops: [{ id: id("op"), itemId, kind, payload, clientAt: new Date().toISOString() }],
  });

  /** Bo's device holds an item of his; Ada replies on the service, then Bo hands it to Cy and replies. */
  async function handOverAfterAdaReplied() {
    const ada = who("ada");
    const bo = who("bo");
    const itemId = id("i");
    await call(ada.token, "/items", {
      id: itemId,
      body: "Invoice 41 needs paying",
      visibility: "public",
      urgent: false,
      clarifyingAreaId: null,
    });
    if (service.state.items.get(itemId)!.ownerId !== bo.id) await call(bo.token, "/ops", wireOp(itemId, "claim", {}));
    expect(service.state.items.get(itemId)!.ownerId).toBe(bo.id);

    const clock = new VirtualClock();
    const store = new Store({ ...initialState(), hydrated: true, meId: bo.id });
    store.connected = true;
    const boSession: Session = { token: bo.token, companyId: crew.companyId, personId: bo.id, expiresAt: "" };
    setConnectedDeps({
      ...clock.deps(),
      ...(await tracked(clock)),
      save: async () => {},
      window: null,
      document: null,
    });
    const engine = new ConnectedSync(store, boSession, () => {});
    engine.start();
    await clock.advance(1_000);
    const opened: string[] = [];
    const actions = createItemActions({
      store,
      session: boSession,
      apiOrigin: service.url,
      now: () => new Date(clock.now).toISOString(),
      saveRecord: async () => {},
      openItem: (itemId) => opened.push(itemId),
    });
    const held = () => store.get().items.find((i) => i.id === itemId)!;
    expect(held().ownerId).toBe(bo.id);

    expect(
      (await call(ada.token, "/ops", wireOp(itemId, "reply", { body: "Paid half already." }))).results![0]!.status,
    ).toBe("applied");
    expect(actions.give(held(), who("cy").id)).toBe(true);
    await clock.advance(2_000);
    const handOver = store.get().pending.find((op) => op.kind === "transfer_owner")!;
    expect(handOver.error).toBe("This item changed. Please check it before trying again.");
    expect(actions.reply(held(), "Bo here: on it.")).toBe(true);
    await clock.advance(5_000);
    const boReplies = () =>
      service.state.events.filter(
        ({ event }) =>
          event.itemId === itemId && event.kind === "reply" && (event as { actorId?: string }).actorId === bo.id,
      );
    // Held behind the refused hand-over, on this item only.
    expect(boReplies()).toEqual([]);
    return { clock, store, engine, actions, opened, itemId, handOver, boReplies, held };
  }

  it("sends the hand-over again against the item as it now is once the person has seen it, then the reply behind it", async () => {
    const { clock, store, engine, actions, opened, itemId, handOver, boReplies } = await handOverAfterAdaReplied();
    // The first "Try again" shows the changed item; nothing goes yet.
    actions.retryOperation(handOver.id);
    expect(opened).toEqual([itemId]);
    await clock.advance(2_000);
    expect(store.get().pending.find((op) => op.id === handOver.id)?.error).toBeDefined();
    actions.retryOperation(handOver.id);
    await clock.advance(5_000);
    engine.stop();
    expect(store.get().pending).toEqual([]);
    expect(service.state.items.get(itemId)!.ownerId).toBe(who("cy").id);
    expect(boReplies()).toHaveLength(1);
  });

  it("discarding the refused hand-over shows the service's copy and lets the reply behind it go", async () => {
    const { clock, store, engine, actions, itemId, handOver, boReplies, held } = await handOverAfterAdaReplied();
    const theirs = service.state.items.get(itemId)!;
    actions.discardOperation(handOver.id);
    expect(store.get().pending.some((op) => op.id === handOver.id)).toBe(false);
    expect(held()).toMatchObject({ ownerId: who("bo").id, version: theirs.version });
    await clock.advance(5_000);
    engine.stop();
    expect(store.get().pending).toEqual([]);
    expect(boReplies()).toHaveLength(1);
    expect(held()).toEqual(service.state.items.get(itemId));
  });
});
