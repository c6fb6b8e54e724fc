// Times orderQueue and buildQueue at 1,000, 10,000 and 100,000 items, and the kept queue
// (createQueueBuilder) after one changed item, beside a full buildQueue of the same change.
// Baseline: a plain sort of the same list by id. Prints medians of several runs.
// Run: npx tsx bench/queue-order.ts
import { buildQueue, createQueueBuilder, orderQueue, type Item, type ItemState } from "../shared/src/index";
import { testItem } from "../shared/testkit";
import { medianMs } from "./support";

const TZ = "Europe/Stockholm";
const NOW = "2026-10-20T08:00:00.000Z";
const base = Date.parse(NOW);

// Deterministic pseudo-random mix of states, owners, deadlines and priorities.
let seed = 42;
const rnd = () => (seed = (seed * 1_103_515_245 + 12_345) % 2 ** 31) / 2 ** 31;
const pick = <T>(list: readonly T[]): T => list[Math.floor(rnd() * list.length)]!;
const people = ["me", "p1", "p2", "p3", "p4"];
const states: ItemState[] = ["open", "open", "open", "snoozed", "done", "needs_routing", "scheduled"];

function makeItem(i: number): Item {
  const at = (days: number) => new Date(base + days * 86_400_000).toISOString();
  const owner = rnd() < 0.2 ? null : pick(people);
  return testItem({
    id: `i_${i.toString(32).toUpperCase().padStart(10, "0")}`,
    type: pick(["request", "decision", "question", "fyi"] as const),
    body: "x",
    senderId: pick(people),
    ownerId: owner,
    eligibleOwnerIds: owner ? [owner] : ["me", "p1"],
    claimedAt: null,
    state: pick(states),
    dueAt: at(rnd() * 20 - 10),
    dueIsInferred: rnd() < 0.6,
    urgent: rnd() < 0.1,
    deliveredAt: at(-1),
    snoozedUntil: at(rnd() * 5),
    createdAt: at(-rnd() * 30),
    updatedAt: at(0),
    priority: pick(["high", "normal", "low", undefined] as const),
  });
}

console.log("median ms".padEnd(30) + ["1k", "10k", "100k"].map((c) => c.padStart(10)).join(""));
const rows: Record<string, string[]> = {};
const row = (name: string, ms: number) => (rows[name] ??= []).push(ms.toFixed(3).padStart(10));
for (const n of [1_000, 10_000, 100_000]) {
  const runs = n > 10_000 ? 7 : 21;
  const items = Array.from({ length: n }, (_, i) => makeItem(i));
  const pinned = new Set(items.filter((_, i) => i % 500 === 0).map((i) => i.id));
  const manual = items.filter((_, i) => i % 97 === 0).map((i) => i.id);
  // One claim or done per run: the list with one item replaced, as the store hands it over.
  const changed = (run: number) => {
    const k = ((run + 1) * 7_919) % n;
    const list = items.slice();
    list[k] = { ...list[k]!, state: list[k]!.state === "done" ? "open" : "done", ownerId: "me" };
    return list;
  };
  row(
    "baseline: sort by id",
    medianMs(runs, () => [...items].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)), true),
  );
  row(
    "orderQueue",
    medianMs(runs, () => orderQueue(items, NOW, TZ), true),
  );
  row(
    "orderQueue pins + arranged",
    medianMs(runs, () => orderQueue(items, NOW, TZ, pinned, manual), true),
  );
  row(
    "buildQueue, one item changed",
    medianMs(runs, (run) => buildQueue(changed(run), "me", NOW, TZ), true),
  );
  const kept = createQueueBuilder();
  kept(items, "me", NOW, TZ);
  row(
    "kept queue, one item changed",
    medianMs(runs, (run) => kept(changed(run), "me", NOW, TZ), true),
  );
}
for (const [name, cells] of Object.entries(rows)) console.log(name.padEnd(30) + cells.join(""));
