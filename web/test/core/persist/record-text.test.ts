import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { objectText, valueText } from "../../../src/core/persist/record-text";
import { RECORD_TEXT_LIMIT } from "../../../src/core/persist/record";
import {
  DAY,
  event,
  freshPersist,
  iso,
  item,
  lastRecord,
  NOW,
  state,
  type Harness,
} from "../../support/persist-fixtures";

let h: Harness;

beforeEach(async () => {
  vi.useFakeTimers({ now: NOW });
  h = await freshPersist();
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const draft = (body: string) => ({ itemId: "i1", companyId: "c1", personId: "p1", body, files: [] });
const bytes = (text: string) => new TextEncoder().encode(text).length;

describe("record text from kept pieces", () => {
  const shared = item("i1", { body: 'Grüße, 日本 and 🙂 \u2028 "quoted" \\ \n' });
  const sparse: unknown[] = [1];
  sparse[3] = "x";
  const cases: [string, Record<string, unknown>][] = [
    ["absent and null members", { a: undefined, b: null, c: 0, d: "", e: false }],
    ["lists with holes, undefined and functions", { list: [undefined, () => 1, null, 2], sparse }],
    ["numbers JSON cannot hold", { nan: Number.NaN, inf: Number.POSITIVE_INFINITY, negZero: -0, big: 1e21 }],
    ["the same object twice, nested lists", { items: [shared, shared], nested: [[shared], [], [[]]] }],
    ["empty record", {}],
    ["numeric-looking keys", { b: 1, 2: "two", 1: "one", a: [shared] }],
    [
      "dates and nested maps",
      { at: new Date(NOW), seen: { "c1:p1:i1": iso(NOW), inner: { x: [1, { y: undefined }] } } },
    ],
  ];
  it.each(cases)("%s: the text JSON.stringify gives, and its UTF-8 length", (_name, record) => {
    const expected = JSON.stringify(record);
    // Twice: the second time from the pieces the first one kept.
    for (let round = 0; round < 2; round++) {
      const piece = objectText(record);
      expect(piece.text).toBe(expected);
      expect(piece.bytes).toBe(bytes(expected));
    }
  });

  it("follows a long list from one record to the next, whatever the change", () => {
    const entry = (i: number) => ({ id: `e${i}`, body: i % 7 === 0 ? `ünï ${i} 🙂` : `plain ${i}` });
    let list: unknown[] = Array.from({ length: 1_000 }, (_, i) => entry(i));
    const changes: [string, (l: unknown[]) => unknown[]][] = [
      ["unchanged, a new array", (l) => [...l]],
      ["one appended", (l) => [...l, entry(5_000)]],
      ["one replaced in the middle", (l) => l.map((e, i) => (i === 300 ? entry(6_000) : e))],
      ["one taken out near the start", (l) => l.filter((_, i) => i !== 3)],
      ["cut to a run's length", (l) => l.slice(0, 256)],
      ["cut short of it", (l) => l.slice(0, 200)],
      ["grown past it again", (l) => [...l, ...Array.from({ length: 400 }, (_, i) => entry(7_000 + i))]],
      ["holes and undefined", (l) => [...l, undefined, null, ...new Array<unknown>(2)]],
      ["emptied", () => []],
    ];
    for (const [name, change] of changes) {
      list = change(list);
      const record = { before: 1, events: list, after: "x" };
      const expected = JSON.stringify(record);
      const piece = objectText(record);
      expect(piece.text === expected, name).toBe(true);
      expect(piece.bytes, name).toBe(bytes(expected));
    }
  });

  it("leaves out what JSON leaves out", () => {
    expect(valueText(undefined)).toBeUndefined();
    expect(valueText(() => 1)).toBeUndefined();
    expect(valueText(Symbol("s"))).toBeUndefined();
  });

  it("writes the very text of the whole record, and a stored record opens as before", async () => {
    const items = [item("i1", { body: "ünïcödé 🙂" }), item("i2", { state: "done", closedAt: iso(NOW - DAY) })];
    const s = state({
      companyName: null,
      items,
      events: [event("e1", "i1", { data: { mentionedPersonIds: ["p2"] } })],
      replyDrafts: { "c1:p1:i1": draft("draft") },
    });
    await h.persist.save(s, 7);
    const text = h.shell.writes(h.namespace)[0]!;
    expect(text).toBe(JSON.stringify(JSON.parse(text)));
    const record = await h.persist.load();
    expect(record?.items).toEqual(items);
  });

  it("a draft's change serialises the draft, not the record around it", async () => {
    const items = Array.from({ length: 400 }, (_, i) => item(`i${i}`, { body: `request number ${i} `.repeat(5) }));
    const events = items.map((it, i) => event(`e${i}`, it.id, { body: "a reply ".repeat(5) }));
    const first = state({ items, events, replyDrafts: {} });
    await h.persist.save(first, 1);
    const whole = h.shell.writes(h.namespace)[0]!.length;

    const made: number[] = [];
    const stringify = JSON.stringify.bind(JSON);
    vi.spyOn(JSON, "stringify").mockImplementation(((value: unknown, ...rest: []) => {
      const text = stringify(value, ...rest) as string | undefined;
      made.push(text?.length ?? 0);
      return text;
    }) as typeof JSON.stringify);
    const typed = { ...first, replyDrafts: { "c1:p1:i1": draft("hello") } };
    await h.persist.save(typed, 1);
    vi.restoreAllMocks();

    const text = h.shell.writes(h.namespace)[1]!;
    expect(JSON.parse(text)).toEqual({
      ...JSON.parse(h.shell.writes(h.namespace)[0]!),
      replyDrafts: typed.replyDrafts,
    });
    expect(made.reduce((a, b) => a + b, 0)).toBeLessThan(whole / 20);
  });

  it("an unchanged list still follows the clock: a closed item leaves the record when its 30 days are up", async () => {
    const closing = item("i2", { state: "done", closedAt: iso(NOW - 30 * DAY + 1_000) });
    const s = state({ items: [item("i1"), closing] });
    const ids = () => (lastRecord(h).items as { id: string }[]).map((i) => i.id);
    await h.persist.save(s, 0);
    expect(ids()).toEqual(["i1", "i2"]);
    vi.setSystemTime(NOW + 999);
    await h.persist.save(s, 0);
    expect(ids()).toEqual(["i1", "i2"]);
    vi.setSystemTime(NOW + 1_000);
    await h.persist.save(s, 0);
    expect(ids()).toEqual(["i1"]);
    // A clock set back keeps it again, as the rule says of that moment.
    vi.setSystemTime(NOW);
    await h.persist.save(s, 0);
    expect(ids()).toEqual(["i1", "i2"]);
  });

  it("so do unchanged routing examples: one 90 days old is kept, a millisecond later it goes", async () => {
    const example = { sourceId: "i1", companyId: "c1", body: "b", areaId: "a1", updatedAt: iso(NOW - 90 * DAY) };
    const soon = { ...example, sourceId: "i2", updatedAt: iso(NOW + 5) };
    const s = state({
      items: [item("i1", { areaId: "a1" }), item("i2", { areaId: "a1" })],
      routingLearning: [example, soon],
    });
    const sources = () => (lastRecord(h).routingLearning as { sourceId: string }[]).map((e) => e.sourceId);
    await h.persist.save(s, 0);
    expect(sources()).toEqual(["i1"]);
    vi.setSystemTime(NOW + 1);
    await h.persist.save(s, 0);
    expect(sources()).toEqual([]);
    vi.setSystemTime(NOW + 5);
    await h.persist.save(s, 0);
    expect(sources()).toEqual(["i2"]);
  });
});

describe("a record that would cross the shell's limit", () => {
  it("is not written; the person is told why; work goes on and saves once there is room", async () => {
    const errors: unknown[] = [];
    window.addEventListener(h.persist.STORAGE_ERROR_EVENT, (e) => errors.push((e as CustomEvent).detail));
    const small = state({ items: [item("i1")] });
    await h.persist.save(small, 1);
    const stored = h.shell.storeOf(h.namespace);

    const file = {
      id: "f1",
      itemId: "i1",
      companyId: "c1",
      filename: "big.bin",
      contentType: "application/octet-stream",
      base64: "A".repeat(RECORD_TEXT_LIMIT),
    };
    const full = { ...small, localFiles: [file] };
    await expect(h.persist.save(full, 2)).rejects.toThrow(copy.core.recordFull);
    expect(h.shell.writes(h.namespace)).toHaveLength(1);
    expect(h.shell.storeOf(h.namespace)).toBe(stored);
    expect(h.persist.getStorageStatus()).toBe("error");
    expect(errors).toEqual([{ full: true }]);

    // The file removed, the next change saves as usual.
    await h.persist.save({ ...small, items: [item("i1"), item("i2")] }, 3);
    expect((lastRecord(h).items as unknown[]).length).toBe(2);
    expect(h.persist.getStorageStatus()).toBe("saved");
  });
});
