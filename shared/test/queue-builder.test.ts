import { describe, expect, it } from "vitest";
import { buildQueue, createQueueBuilder, type Item, type ItemState } from "../src/index";
import { item } from "./fixtures";

const TZ = "Europe/Stockholm";
const NOW = "2026-10-20T08:00:00.000Z";
const base = Date.parse(NOW);

function random(seed: number) {
  let s = seed;
  const rnd = () => (s = (s * 1_103_515_245 + 12_345) % 2 ** 31) / 2 ** 31;
  const pick = <T>(list: readonly T[]): T => list[Math.floor(rnd() * list.length)]!;
  return { rnd, pick };
}

const people = ["me", "p1", "p2"];
const states: ItemState[] = ["open", "open", "snoozed", "done", "needs_routing", "clarifying", "scheduled"];

// Few distinct values so that ties (same deadline, same age, even the same id) are common.
function randomItem({ rnd, pick }: ReturnType<typeof random>, n: number): Item {
  const at = (days: number) => new Date(base + Math.round(days) * 86_400_000).toISOString();
  const owner = rnd() < 0.3 ? null : pick(people);
  return item({
    id: `i_${Math.floor(rnd() * n)}`,
    senderId: pick(people),
    ownerId: owner,
    eligibleOwnerIds: owner ? [owner] : pick([["me"], ["p1"], ["me", "p2"]]),
    state: pick(states),
    dueAt: pick([at(rnd() * 6 - 3), "not a date"]),
    dueIsInferred: rnd() < 0.4,
    urgent: rnd() < 0.2,
    snoozedUntil: pick([at(rnd() * 3), null]),
    createdAt: pick([at(-rnd() * 3), "bad"]),
    priority: pick(["high", "normal", "low", undefined] as const),
  });
}

describe("createQueueBuilder", () => {
  it.each([1, 2, 3, 4, 5, 6])("answers what buildQueue answers over random changes (seed %i)", (seed) => {
    const r = random(seed);
    const n = 60;
    let all = Array.from({ length: n }, () => randomItem(r, n));
    const build = createQueueBuilder();
    for (let step = 0; step < 120; step++) {
      const next = all.slice();
      const edits = r.pick([1, 1, 1, 2, 5, 40]);
      for (let e = 0; e < edits; e++) {
        const at = Math.floor(r.rnd() * next.length);
        next[at] = r.rnd() < 0.5 ? { ...next[at]!, ...randomItem(r, n), id: next[at]!.id } : randomItem(r, n);
      }
      // Now and then the list grows or shrinks, or the person or time changes.
      if (r.rnd() < 0.05) next.push(randomItem(r, n));
      if (r.rnd() < 0.05) next.splice(Math.floor(r.rnd() * next.length), 1);
      const me = r.rnd() < 0.05 ? "p1" : "me";
      const now = r.rnd() < 0.05 ? new Date(base + 86_400_000).toISOString() : NOW;
      all = next;
      expect(build(all, me, now, TZ)).toEqual(buildQueue(all, me, now, TZ));
    }
  });

  it("keeps no hold on the caller's list and hands out fresh lists", () => {
    const all = [item({ id: "a", ownerId: "me" }), item({ id: "b", ownerId: "me", urgent: true })];
    const build = createQueueBuilder();
    const first = build(all, "me", NOW, TZ);
    first.items.reverse();
    all[0] = { ...all[0]!, state: "done" };
    expect(build(all, "me", NOW, TZ)).toEqual(buildQueue(all, "me", NOW, TZ));
  });
});
