// What the benchmarks share: one small company, an item builder and the median timer.
import type { Area, Item, Person } from "../shared/src/index";
import { testItem } from "../shared/testkit";

export const NOW = Date.parse("2026-10-20T08:00:00.000Z");
export const at = (ms: number) => new Date(ms).toISOString();

export const people: Person[] = ["me", "p1", "p2", "p3", "p4"].map((id) => ({
  id,
  companyId: "c1",
  name: id,
  email: `${id}@example.com`,
  role: null,
  isAdmin: false,
  deactivatedAt: null,
}));

export const areas: Area[] = Array.from({ length: 40 }, (_, i) => ({
  id: `a${i}`,
  companyId: "c1",
  name: `Subject ${i}`,
  aliases: [],
  ownerId: people[i % people.length]!.id,
  ownerIds: [people[i % people.length]!.id],
  fallbackId: null,
  archivedAt: null,
}));

// An open request of company c1, numbered i.
export function benchItem(i: number, fields: Partial<Item> = {}): Item {
  return testItem({
    id: `i_${i.toString(32).toUpperCase().padStart(26, "0")}`,
    body: `Request number ${i}`,
    senderId: people[i % people.length]!.id,
    ownerId: people[(i + 1) % people.length]!.id,
    eligibleOwnerIds: [],
    claimedAt: null,
    areaId: areas[i % areas.length]!.id,
    dueAt: at(NOW + 86_400_000),
    deliveredAt: at(NOW),
    createdAt: at(NOW),
    updatedAt: at(NOW),
    ...fields,
  });
}

// Median milliseconds of `runs` calls; with warmUp, one untimed call first (given run -1).
export function medianMs(runs: number, fn: (run: number) => unknown, warmUp = false): number {
  if (warmUp) fn(-1);
  const times: number[] = [];
  for (let r = 0; r < runs; r++) {
    const t = performance.now();
    fn(r);
    times.push(performance.now() - t);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)]!;
}
