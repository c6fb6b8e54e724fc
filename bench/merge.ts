// Times merging a pull into a store of 1,000, 10,000 and 100,000 items (two events each, 50 pending actions, a
// reply delivery naming every reply): a snapshot of the whole store (the first 500 items newer) and a 500-item
// diff, each as the pure merge alone and as the merge plus the store change it makes. The store has merged one
// pull and drawn its view before, as a running page's has; preparing it is not timed. Prints median milliseconds.
// Baseline: indexing the items by id and copying the list, the least a from-scratch merge has to do.
// Run: npx tsx bench/merge.ts
import type { Item, ItemEvent } from "../shared/src/index";
import type { SyncResponse } from "../web/src/core/api/types";
import { mergeSnapshot, type MergeContext } from "../web/src/core/sync/merge";
import { Store, initialState, type PendingOp, type State } from "../web/src/core/state";
import { areas, at, benchItem, medianMs, NOW, people } from "./support";

const DIFF = 500;

const makeEvent = (item: Item, n: number): ItemEvent => ({
  id: `e_${item.id.slice(2)}${n}`,
  itemId: item.id,
  actorId: item.senderId,
  kind: n === 0 ? "created" : "reply",
  body: n === 0 ? null : "Thanks",
  data: {},
  createdAt: at(NOW),
});

const ctx: MergeContext = { companyId: "c1", personId: "me", confirmedCreates: new Map(), eventId: () => "e_x" };

function fixture(n: number) {
  const localItems = Array.from({ length: n }, (_, i) => benchItem(i, { version: i + 1 }));
  const localEvents = localItems.flatMap((item) => [makeEvent(item, 0), makeEvent(item, 1)]);
  // A few of the person's own actions in flight, as a busy queue has.
  const pending: PendingOp[] = localItems.slice(0, 50).map((item, i) => ({
    id: `op_${i}`,
    itemId: item.id,
    kind: i % 2 === 0 ? "done" : "set_pin",
    at: at(NOW),
    companyId: "c1",
    personId: "me",
    payload: {},
  }));
  const replyDelivery = {
    account: "c1:me",
    ownReplyFrameVersion: 1,
    confirmedIds: localEvents.filter((e) => e.kind === "reply").map((e) => e.id),
    receivedIds: [],
    readIds: [],
    readRequests: [],
    receipts: [],
  };
  const base: State = {
    ...initialState(),
    hydrated: true,
    meId: "me",
    cursor: n,
    people,
    areas,
    items: localItems,
    events: localEvents,
    pending,
    replyDelivery,
  };
  const snapshot: SyncResponse = {
    cursor: n + DIFF,
    snapshot: true,
    items: localItems.map((item, i) => (i < DIFF ? benchItem(i, { version: n + i + 1 }) : item)),
    events: localEvents,
    map: { areas, people },
    settings: null,
    readableItemIds: localItems.map((i) => i.id),
    notifications: [],
    pinnedItemIds: [],
    orderedItemIds: [],
    replyReceipts: [],
  };
  const step = Math.floor(n / DIFF);
  const diff: SyncResponse = {
    cursor: n + DIFF,
    snapshot: false,
    items: Array.from({ length: DIFF }, (_, i) => benchItem(i * step, { version: n + i + 1 })),
    events: Array.from({ length: DIFF }, (_, i) => makeEvent(localItems[i * step]!, 2)),
    map: null,
    settings: null,
    replyReceipts: [],
  };
  return { base, snapshot, diff };
}

/** A store holding `base` after one pull that changed nothing, as a page that has run a while. */
function settled(base: State): Store {
  const store = new Store(base);
  const quiet: SyncResponse = {
    cursor: base.cursor,
    snapshot: false,
    items: [],
    events: [],
    map: null,
    settings: null,
    replyReceipts: [],
  };
  store.set(mergeSnapshot(store.get(), quiet, null, ctx, store.idIndex())!.patch);
  void store.visible();
  return store;
}

function intoStore(base: State, answer: SyncResponse, runs: number): number {
  const times: number[] = [];
  for (let r = -1; r < runs; r++) {
    const store = settled(base);
    const t = performance.now();
    store.set(mergeSnapshot(store.get(), answer, null, ctx, store.idIndex())!.patch);
    if (r >= 0) times.push(performance.now() - t);
  }
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)]!;
}

const rows: Record<string, string[]> = {};
const row = (name: string, ms: number) => (rows[name] ??= []).push(ms.toFixed(2).padStart(10));
for (const n of [1_000, 10_000, 100_000]) {
  const runs = n > 10_000 ? 7 : 21;
  const { base, snapshot, diff } = fixture(n);
  const ready = settled(base);
  const [state, index] = [ready.get(), ready.idIndex()];
  row(
    "baseline: index and copy the items",
    medianMs(
      runs,
      () => {
        const byId = new Map<string, Item>();
        for (const item of base.items) byId.set(item.id, item);
        void [...base.items];
      },
      true,
    ),
  );
  row(
    "snapshot, merge only",
    medianMs(runs, () => void mergeSnapshot(state, snapshot, null, ctx, index), true),
  );
  row("snapshot, merge and store change", intoStore(base, snapshot, runs));
  row(
    `diff of ${DIFF} items, merge only`,
    medianMs(runs, () => void mergeSnapshot(state, diff, null, ctx, index), true),
  );
  row(`diff of ${DIFF} items, merge and store change`, intoStore(base, diff, runs));
}
console.log("median ms".padEnd(44) + ["1k", "10k", "100k"].map((c) => c.padStart(10)).join(""));
for (const [name, cells] of Object.entries(rows)) console.log(name.padEnd(44) + cells.join(""));
