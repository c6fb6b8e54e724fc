// Times orderQueue and buildQueue over 10,000 items; prints the median of several runs.
// Run: npx tsx bench/queue-order.ts
import { buildQueue, orderQueue, type Item, type ItemState } from "../shared/src/index";
import { testItem } from "../shared/testkit";
import { medianMs } from "./support";

const N = 10_000;
const RUNS = 21;
const TZ = "Europe/Stockholm";
const NOW = "2026-10-20T08:00:00.000Z";
const base = Date.parse(NOW);

// Deterministic pseudo-random mix of states, owners, deadlines and priorities.
let seed = 42;
const rnd = () => ((seed = (seed * 1_103_515_245 + 12_345) % 2 ** 31) / 2 ** 31);
const pick = <T,>(list: readonly T[]): T => list[Math.floor(rnd() * list.length)]!;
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

const items = Array.from({ length: N }, (_, i) => makeItem(i));
const pinned = new Set(items.filter((_, i) => i % 500 === 0).map((i) => i.id));
const manual = items.filter((_, i) => i % 97 === 0).map((i) => i.id);


// Baseline: a plain sort of the same list by id, to put the figures in proportion.
const baseline = medianMs(RUNS, () => [...items].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)), true);
const order = medianMs(RUNS, () => orderQueue(items, NOW, TZ), true);
const orderPinned = medianMs(RUNS, () => orderQueue(items, NOW, TZ, pinned, manual), true);
const queue = medianMs(RUNS, () => buildQueue(items, "me", NOW, TZ), true);

console.log(`items: ${N}, runs: ${RUNS} (median ms)`);
console.log(`baseline sort by id        ${baseline.toFixed(2)}`);
console.log(`orderQueue                 ${order.toFixed(2)}`);
console.log(`orderQueue pins + arranged ${orderPinned.toFixed(2)}`);
console.log(`buildQueue                 ${queue.toFixed(2)}`);
