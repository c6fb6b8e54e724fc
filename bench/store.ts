// Times the state store's hot paths at 1,000, 10,000 and 100,000 items: one item action with one listener
// that reads the visible view, and a change that replaces the whole item list (a pull's merge).
// Baseline: the bare cost of replacing one item in, and copying, the item list.
// Run: npx tsx bench/store.ts
import type { Item, Person } from "../shared/src/index";
import { Store, initialState, type State } from "../web/src/core/state";
import { areas, at, benchItem, medianMs, NOW, people } from "./support";

const member = people[0]!;
const collaborator: Person = {
  ...member,
  membershipKind: "collaborator",
  subjectAccessIds: areas.slice(0, 20).map((a) => a.id),
};

function record(me: Person, items: Item[]): State {
  return {
    ...initialState(),
    hydrated: true,
    meId: "me",
    companyName: "Acme",
    people: [me, ...people.slice(1)],
    areas,
    items,
  };
}

function storeWith(me: Person, items: Item[]): Store {
  const store = new Store(record(me, items));
  store.connected = true;
  // One view: it reads the visible view on every change, as a hook's snapshot does.
  store.subscribe(() => void store.visible().items.length);
  store.set({ people: store.get().people }); // settle the first scope pass
  return store;
}

function actionTime(store: Store, runs: number): number {
  let version = 1;
  const n = store.get().items.length;
  return medianMs(
    runs,
    (run) => {
      const current = store.get().items[(run + n) % n]!;
      const next = { ...current, version: ++version, state: "done" as const, closedAt: at(NOW) };
      const event = {
        id: `e_${version}`,
        itemId: next.id,
        actorId: "me",
        kind: "closed" as const,
        body: null,
        data: {},
        createdAt: at(NOW),
      };
      store.applyItem(next, [event], "Done.");
    },
    true,
  );
}

function pullTime(store: Store, items: Item[], runs: number): number {
  return medianMs(
    runs,
    (run) => store.set({ items: items.map((i) => (i.id === items[run + 1]!.id ? { ...i, version: 2 } : i)) }),
    true,
  );
}

const rows: Record<string, string[]> = {};
const row = (name: string, ms: number) => (rows[name] ??= []).push(ms.toFixed(3).padStart(10));
for (const n of [1_000, 10_000, 100_000]) {
  const runs = n > 10_000 ? 9 : 31;
  const items = Array.from({ length: n }, (_, i) => benchItem(i, { visibility: i % 10 === 0 ? "private" : "public" }));
  row(
    "baseline: replace one item in the list",
    medianMs(
      runs,
      (run) => {
        const list = items.map((i, k) => (k === run + 1 ? { ...i, version: 2 } : i));
        return { ...record(member, items), items: list };
      },
      true,
    ),
  );
  row("member: applyItem + one listener", actionTime(storeWith(member, items), runs));
  row("member: set of all items", pullTime(storeWith(member, items), items, runs));
  row("collaborator: applyItem + one listener", actionTime(storeWith(collaborator, items), runs));
  row("collaborator: set of all items", pullTime(storeWith(collaborator, items), items, runs));
  const statusStore = storeWith(collaborator, items);
  row(
    "collaborator: a connection status change",
    medianMs(runs, (run) => statusStore.set({ connectionStatus: run % 2 ? "online" : "offline" }), true),
  );
}
console.log("median ms".padEnd(42) + ["1k", "10k", "100k"].map((c) => c.padStart(10)).join(""));
for (const [name, cells] of Object.entries(rows)) console.log(name.padEnd(42) + cells.join(""));
