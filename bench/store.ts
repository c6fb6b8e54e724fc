// Times the state store's hot paths with 10,000 items: one item action with one listener that
// reads the visible view, and a change that replaces the whole item list (a pull's merge).
// Baseline: the bare cost of replacing one item in, and copying, a 10,000-item list.
// Run: npx tsx bench/store.ts
import type { Person } from "../shared/src/index";
import { Store, initialState, type State } from "../web/src/core/state";
import { areas, at, benchItem, medianMs, NOW, people } from "./support";

const N = 10_000;
const RUNS = 31;

const items = Array.from({ length: N }, (_, i) => benchItem(i, { visibility: i % 10 === 0 ? "private" : "public" }));

function record(me: Person): State {
  return { ...initialState(), hydrated: true, meId: "me", companyName: "Acme", people: [me, ...people.slice(1)], areas, items };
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
  return medianMs(RUNS, (run) => {
    const current = store.get().items[(run + N) % N]!;
    const next = { ...current, version: ++version, state: "done" as const, closedAt: at(NOW) };
    const event = { id: `e_${version}`, itemId: next.id, actorId: "me", kind: "closed" as const, body: null, data: {}, createdAt: at(NOW) };
    store.applyItem(next, [event], "Done.");
  }, true);
}

function pullTime(store: Store): number {
  return medianMs(RUNS, (run) => store.set({ items: items.map((i) => (i.id === items[run + 1]!.id ? { ...i, version: 2 } : i)) }), true);
}

const baseline = medianMs(RUNS, (run) => {
  const list = items.map((i, k) => (k === run + 1 ? { ...i, version: 2 } : i));
  return { ...record(people[0]!), items: list };
}, true);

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
