import { describe, expect, it } from "vitest";
import type { Item, ItemEvent } from "@orvanet/shared";
import { eventsOfItem, followIndex, itemOf, Store } from "../../../src/core/state";
import { event, item, memberState } from "../../support/fixtures";

// A small fixed-seed generator: the same history on every run.
function random(seed: number) {
  let s = seed;
  const rnd = () => (s = (s * 1_103_515_245 + 12_345) % 2 ** 31) / 2 ** 31;
  const int = (n: number) => Math.floor(rnd() * n);
  return { rnd, int, pick: <T>(list: readonly T[]): T => list[int(list.length)]! };
}

const POOL = "ABCDEFGH".split("");
const ASKED = [...POOL, "missing"];

describe("an item and its events looked up through the store's id index", () => {
  it.each([1, 2, 3, 4])("answer what a pass over the lists answers, through a changing record (seed %i)", (seed) => {
    const r = random(seed);
    let n = 0;
    const store = new Store(memberState({ items: POOL.slice(0, 4).map((id) => item(id)), events: [] }));
    const steps: ((items: Item[], events: ItemEvent[]) => { items?: Item[]; events?: ItemEvent[] })[] = [
      // an event arrives, anywhere in the list
      (_i, events) => ({
        events: [
          ...events.slice(0, r.int(events.length + 1)),
          event(`e${n++}`, r.pick(POOL)),
          ...events.slice(events.length),
        ],
      }),
      (_i, events) => ({ events: [...events, event(`e${n++}`, r.pick(POOL)), event(`e${n++}`, r.pick(POOL))] }),
      // one leaves, or is replaced by a copy under another item
      (_i, events) => ({ events: events.filter((_, k) => k !== r.int(events.length)) }),
      (_i, events) => ({
        events: events.map((e, k) => (k === r.int(events.length) ? { ...e, itemId: r.pick(POOL) } : e)),
      }),
      // the list comes back reordered or cut to a part
      (_i, events) => ({ events: [...events].reverse() }),
      (_i, events) => ({ events: events.slice(r.int(3)) }),
      // items arrive, leave and change
      (items) => ({
        items: items.some((i) => i.id === "H") ? items.filter((i) => i.id !== "H") : [...items, item("H")],
      }),
      (items) => ({
        items: [item(r.pick(POOL), { body: `v${n++}` }), ...items].filter(
          (i, k, all) => all.findIndex((x) => x.id === i.id) === k,
        ),
      }),
    ];
    let asked = 0;
    for (let step = 0; step < 200; step++) {
      const { items, events } = store.get();
      store.set(r.pick(steps)([...items], [...events]));
      // Asked only now and then: the index sorts the events by item on a first ask and follows changes after.
      if (step < 5 || r.rnd() < 0.5) continue;
      const state = store.get();
      const index = store.idIndex();
      expect(index).not.toBeNull();
      for (const id of ASKED) {
        expect(eventsOfItem(index, state.events, id), `step ${step}, ${id}`).toEqual(
          state.events.filter((e) => e.itemId === id),
        );
        expect(itemOf(index, state.items, id)).toBe(state.items.find((i) => i.id === id));
      }
      asked++;
    }
    expect(asked).toBeGreaterThan(50);
  });

  it("answers by a pass over the lists given when the index describes other lists, or none (repeated ids)", () => {
    const items = [item("A"), item("B")];
    const events = [event("e1", "A"), event("e2", "B"), event("e3", "A")];
    const index = followIndex(null, items, events);
    const others = [event("e9", "B"), event("e1", "A")];
    expect(eventsOfItem(index, others, "A")).toEqual([others[1]]);
    expect(itemOf(index, [item("B", { body: "other" })], "B")?.body).toBe("other");
    const twice = [...events, events[0]!];
    expect(followIndex(null, items, twice)).toBeNull();
    expect(eventsOfItem(null, twice, "A")).toEqual([events[0], events[2], events[0]]);
    expect(itemOf(null, items, "C")).toBeUndefined();
  });
});
