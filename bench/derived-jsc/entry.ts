// Runs inside JavaScriptCore (the desktop window's engine) with no DOM: the record's text on a save, a search
// keystroke and the frame's derived views, each after the change that causes it, over a seeded record.
// `SRC` is replaced by the web client's source folder to measure (this tree, or an older one for "before").
import type { Item, ItemEvent } from "@orvanet/shared";
import { buildRecord, serialiseRecord } from "SRC/core/persist/record";
import { initialState, repliesAwaitingYou, type State } from "SRC/core/state";
import { mentionsOf, searchWork } from "SRC/screens/frame/work";
import { testItem } from "@orvanet/shared/testkit";

const NOW = Date.parse("2026-10-20T08:00:00.000Z");
const at = (ms: number) => new Date(ms).toISOString();
const PEOPLE = ["me", "p1", "p2", "p3", "p4"];

function seed(n: number): State {
  const items: Item[] = [];
  const events: ItemEvent[] = [];
  for (let i = 0; i < n; i++) {
    const id = `i_${i.toString(32).padStart(12, "0")}`;
    items.push(
      testItem({
        id,
        body: `Request number ${i} about the printer on floor ${i % 17}, and ${i % 3 === 0 ? "an invoice" : "a laptop"}`,
        senderId: PEOPLE[i % 5]!,
        ownerId: PEOPLE[(i + 1) % 5]!,
        companyId: "c1",
        visibility: i % 25 === 0 ? "shared" : "team",
        createdAt: at(NOW - (n - i) * 60_000),
        updatedAt: at(NOW - (n - i) * 60_000),
      } as Partial<Item>),
    );
    for (let k = 0; k < 3; k++) {
      events.push({
        id: `e_${i}_${k}`,
        itemId: id,
        actorId: PEOPLE[(i + k) % 5]!,
        kind: k === 0 ? "created" : "reply",
        body: k === 0 ? null : `A reply ${k} on request ${i}, with a few more words than one`,
        data: k === 2 && i % 50 === 0 ? { mentionedPersonIds: ["me"] } : {},
        createdAt: at(NOW - (n - i) * 60_000 + k * 1000),
      } as ItemEvent);
    }
  }
  const people = PEOPLE.map((id) => ({
    id,
    companyId: "c1",
    name: id,
    email: `${id}@example.com`,
    role: null,
    isAdmin: false,
    deactivatedAt: null,
  }));
  return { ...initialState(), hydrated: true, meId: "me", people, items, events } as State;
}

function time(run: () => unknown): number {
  const start = Date.now();
  run();
  return Date.now() - start;
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

export function bench(n: number, reps: number): Record<string, number> {
  let state = seed(n);
  const save = () => serialiseRecord(buildRecord(state, 1, "http://127.0.0.1:8080", NOW)).length;
  const views = () => {
    mentionsOf(state);
    repliesAwaitingYou(state, state.items);
  };
  // Warm up: the first save and the first views over the record as loaded.
  save();
  views();
  searchWork(state, "x");
  const figures: Record<string, number[]> = { done: [], draft: [], reply: [], views: [], keystroke: [] };
  for (let r = 0; r < reps; r++) {
    // Done on one item: the item replaced, a closing event added; then its save.
    const target = state.items[(r * 7919) % n]!;
    state = {
      ...state,
      items: state.items.map((i) => (i === target ? { ...i, state: "done", closedAt: at(NOW) } : i)),
      events: [...state.events, { ...state.events[0]!, id: `done_${r}`, itemId: target.id, kind: "closed" }],
    } as State;
    figures.done!.push(time(save));
    // A reply arriving: the frame's derived views.
    state = {
      ...state,
      events: [
        ...state.events,
        { ...state.events[1]!, id: `r_${r}`, itemId: target.id, actorId: "p1", data: { mentionedPersonIds: ["me"] } },
      ],
    } as State;
    figures.views!.push(time(views));
    figures.reply!.push(time(save));
    // One keystroke into a reply box: the draft's save.
    state = {
      ...state,
      replyDrafts: { "c1:me:x": { itemId: "x", companyId: "c1", personId: "me", body: `typed ${r}`, files: [] } },
    } as State;
    figures.draft!.push(time(save));
    // Keystrokes into the top bar's search.
    const word = "printer on floor 1";
    const keys: number[] = [];
    for (let k = 1; k <= word.length; k++) keys.push(time(() => searchWork(state, word.slice(0, k))));
    figures.keystroke!.push(median(keys));
  }
  const out: Record<string, number> = {};
  for (const [name, xs] of Object.entries(figures)) out[name] = median(xs);
  return out;
}
