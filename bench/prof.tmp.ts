import { mergeSnapshot } from "../web/src/core/sync/merge";
import { Store, initialState } from "../web/src/core/state";
import { benchItem, at, NOW, people, areas } from "./support";
const n = 100_000;
const items = Array.from({ length: n }, (_, i) => benchItem(i, { version: i + 1 }));
const events = items.flatMap((it) => [0, 1].map((k) => ({ id: `e_${it.id.slice(2)}${k}`, itemId: it.id, actorId: it.senderId, kind: k ? "reply" : "created", body: null, data: {}, createdAt: at(NOW) })));
const base = { ...initialState(), hydrated: true, meId: "me", cursor: n, people, areas, items, events, pending: [] } as any;
const ctx = { companyId: "c1", personId: "me", confirmedCreates: new Map(), eventId: () => "e_x" };
const diff = { cursor: n + 500, snapshot: false, items: Array.from({ length: 500 }, (_, i) => benchItem(i * 200, { version: n + i + 1 })), events: [], map: null, settings: null, replyReceipts: [] } as any;
const store = new Store(base); store.set({ connectionStatus: "online" }); store.visible();
for (let r = 0; r < 12; r++) {
  const patch = mergeSnapshot(store.get(), diff, null, ctx, store.idIndex())!.patch;
  const t = performance.now(); store.set(patch); const s = performance.now() - t; store.visible(); console.log("set", s.toFixed(1), "view", (performance.now() - t - s).toFixed(1));
}
