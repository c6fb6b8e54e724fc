// Times merging a pull into a store of 10,000 items: a 10,000-item snapshot and a 500-item diff, each as the
// pure merge alone and as the merge plus the store change it makes. Prints median milliseconds.
// Baseline: indexing 10,000 items by id and copying the list, the least any merge has to do.
// Run: npx tsx bench/merge.ts
import type { Item, ItemEvent } from "../shared/src/index";
import type { SyncResponse } from "../web/src/core/api/types";
import { mergeSnapshot, type MergeContext } from "../web/src/core/sync/merge";
import { Store, initialState, type PendingOp, type State } from "../web/src/core/state";
import { areas, at, benchItem, medianMs, NOW, people } from "./support";

const N = 10_000;
const DIFF = 500;
const RUNS = 21;

const makeEvent = (item: Item, n: number): ItemEvent => ({
  id: `e_${item.id.slice(2)}${n}`,
  itemId: item.id,
  actorId: item.senderId,
  kind: n === 0 ? "created" : "reply",
  body: n === 0 ? null : "Thanks",
  data: {},
  createdAt: at(NOW)
});

const localItems = Array.from({ length: N }, (_, i) => benchItem(i, { version: i + 1 }));
const localEvents = localItems.flatMap((item) => [makeEvent(item, 0), makeEvent(item, 1)]);
// A few of the person's own actions in flight, as a busy queue has.
const pending: PendingOp[] = localItems.slice(0, 50).map((item, i) => ({
  id: `op_${i}`,
  itemId: item.id,
  kind: i % 2 === 0 ? "done" : "set_pin",
  at: at(NOW),
  companyId: "c1",
  personId: "me",
  payload: {}
}));

const base: State = {
  ...initialState(),
  hydrated: true,
  meId: "me",
  cursor: N,
  people,
  areas,
  items: localItems,
  events: localEvents,
  pending
};

const snapshot: SyncResponse = {
  cursor: N + DIFF,
  snapshot: true,
  items: localItems.map((item, i) => (i < DIFF ? benchItem(i, { version: N + i + 1 }) : item)),
  events: localEvents,
  map: { areas, people },
  settings: null,
  readableItemIds: localItems.map((i) => i.id),
  notifications: [],
  pinnedItemIds: [],
  orderedItemIds: [],
  replyReceipts: []
};

const diff: SyncResponse = {
  cursor: N + DIFF,
  snapshot: false,
  items: Array.from({ length: DIFF }, (_, i) => benchItem(i * 20, { version: N + i + 1 })),
  events: Array.from({ length: DIFF }, (_, i) => makeEvent(localItems[i * 20]!, 2)),
  map: null,
  settings: null,
  replyReceipts: []
};

const ctx: MergeContext = { companyId: "c1", personId: "me", confirmedCreates: new Map(), eventId: () => "e_x" };

function intoStore(answer: SyncResponse): () => void {
  return () => {
    const store = new Store(base);
    const merged = mergeSnapshot(store.get(), answer, null, ctx);
    store.set(merged!.patch);
  };
}

const baseline = medianMs(RUNS, () => {
  const byId = new Map<string, Item>();
  for (const item of localItems) byId.set(item.id, item);
  void [...localItems];
});
const rows: [string, number][] = [
  ["baseline: index and copy 10,000 items", baseline],
  ["snapshot of 10,000 items, merge only", medianMs(RUNS, () => void mergeSnapshot(base, snapshot, null, ctx))],
  ["snapshot of 10,000 items, merge and store change", medianMs(RUNS, intoStore(snapshot))],
  ["diff of 500 items, merge only", medianMs(RUNS, () => void mergeSnapshot(base, diff, null, ctx))],
  ["diff of 500 items, merge and store change", medianMs(RUNS, intoStore(diff))]
];
for (const [name, ms] of rows) console.log(`${name.padEnd(52)} ${ms.toFixed(2).padStart(8)} ms median of ${RUNS}`);
