// Times the state store's hot paths with 10,000 items: one item action with one listener that
// reads the visible view, and a change that replaces the whole item list (a pull's merge).
// Baseline: the bare cost of replacing one item in, and copying, a 10,000-item list.
// Run: npx tsx bench/store.ts
import type { Area, Item, Person } from "../shared/src/index";
import { Store, initialState, type State } from "../web/src/store";

const N = 10_000;
const RUNS = 31;
const NOW = Date.parse("2026-10-20T08:00:00.000Z");
const at = (ms: number) => new Date(ms).toISOString();

const people: Person[] = ["me", "p1", "p2", "p3", "p4"].map((id) => ({
  id,
  companyId: "c1",
  name: id,
  email: `${id}@example.com`,
  role: null,
  isAdmin: false,
  deactivatedAt: null
}));
const areas: Area[] = Array.from({ length: 40 }, (_, i) => ({
  id: `a${i}`,
  companyId: "c1",
  name: `Subject ${i}`,
  aliases: [],
  ownerId: people[i % people.length]!.id,
  ownerIds: [people[i % people.length]!.id],
  fallbackId: null,
  archivedAt: null
}));

function makeItem(i: number): Item {
  return {
    id: `i_${i.toString(32).toUpperCase().padStart(10, "0")}`,
    companyId: "c1",
    visibility: i % 10 === 0 ? "private" : "public",
    type: "request",
    body: `Request number ${i}`,
    senderId: people[i % people.length]!.id,
    ownerId: people[(i + 1) % people.length]!.id,
    eligibleOwnerIds: [],
    claimedAt: null,
    areaId: `a${i % areas.length}`,
    fallbackOwnerId: null,
    state: "open",
    dueAt: at(NOW + 86_400_000),
    dueIsInferred: true,
    urgent: false,
    deliverAt: null,
    deliveredAt: at(NOW),
    closedAt: null,
    outcome: null,
    snoozedUntil: null,
    hasSnoozed: false,
    hasReopened: false,
    routingId: null,
    watcherIds: [],
    version: 1,
    createdAt: at(NOW),
    updatedAt: at(NOW)
  };
}

const items = Array.from({ length: N }, (_, i) => makeItem(i));

function record(me: Person): State {
  return { ...initialState(), hydrated: true, meId: "me", companyName: "Acme", people: [me, ...people.slice(1)], areas, items };
}

function median(fn: (run: number) => unknown): number {
  fn(-1); // warm-up
  const times: number[] = [];
  for (let r = 0; r < RUNS; r++) {
    const t = performance.now();
    fn(r);
    times.push(performance.now() - t);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(RUNS / 2)]!;
}

function storeWith(me: Person): Store {
  const store = new Store(record(me));
  store.connected = true;
  // One view: it reads the visible view on every change, as a hook's snapshot does.
  store.subscribe(() => void store.visible().items.length);
  store.set({ people: store.get().people }); // settle the first scope pass
  return store;
}

function actionTime(store: Store): number {
  let version = 1;
  return median((run) => {
    const current = store.get().items[(run + N) % N]!;
    const next = { ...current, version: ++version, state: "done" as const, closedAt: at(NOW) };
    const event = { id: `e_${version}`, itemId: next.id, actorId: "me", kind: "closed" as const, body: null, data: {}, createdAt: at(NOW) };
    store.applyItem(next, [event], "Done.");
  });
}

function pullTime(store: Store): number {
  return median((run) => store.set({ items: items.map((i) => (i.id === items[run + 1]!.id ? { ...i, version: 2 } : i)) }));
}

const baseline = median((run) => {
  const list = items.map((i, k) => (k === run + 1 ? { ...i, version: 2 } : i));
  return { ...record(people[0]!), items: list };
});

const member = people[0]!;
const collaborator: Person = { ...member, membershipKind: "collaborator", subjectAccessIds: areas.slice(0, 20).map((a) => a.id) };

const rows: [string, number][] = [
  ["baseline: replace one item in a 10,000-item list", baseline],
  ["member: applyItem + one listener", actionTime(storeWith(member))],
  ["member: set of 10,000 items", pullTime(storeWith(member))],
  ["collaborator: applyItem + one listener", actionTime(storeWith(collaborator))],
  ["collaborator: set of 10,000 items", pullTime(storeWith(collaborator))]
];
for (const [name, ms] of rows) console.log(`${name.padEnd(52)} median ${ms.toFixed(3)} ms`);
