// Answers that cannot poison the device: an unsound envelope is refused whole and treated like a failed request;
// single bad entries of a sound one are left out; a cursor below the one sent brings one snapshot.
import { afterEach, describe, expect, it } from "vitest";
import { readOpsAnswer, readSyncResponse } from "../../../src/core/sync/answers";
import { CURSOR_FAULT_SNAPSHOT_MS, READ_LAG_LIMIT_MS } from "../../../src/core/sync";
import { item } from "../../support/fixtures";
import { emptySync, harness, op, teardown, type Harness } from "../../support/sync-harness";

const sound = { cursor: 7, snapshot: false, items: [], events: [], map: null, settings: null };

describe("the envelope of a pull answer", () => {
  it.each([
    ["a cursor as text", { cursor: "7" }],
    ["a negative cursor", { cursor: -1 }],
    ["a cursor that is not whole", { cursor: 7.5 }],
    ["a cursor beyond the safe integers", { cursor: 2 ** 60 }],
    ["no cursor", { cursor: undefined }],
    ["items that are no list", { items: { a: 1 } }],
    ["no events", { events: undefined }],
    ["notifications that are no list", { notifications: "n1" }],
    ["readable ids that are no list", { readableItemIds: 3 }],
    ["reply receipts that are no list", { replyReceipts: {} }],
    ["a map without lists", { map: { areas: "all", people: [] } }],
    ["settings that are no record", { settings: "on" }],
  ])("is refused whole with %s", (_name, change) => {
    expect(readSyncResponse({ ...sound, ...change })).toBeNull();
  });

  it("takes absent or null optional lists as unchanged, and leaves out single bad entries", () => {
    const read = readSyncResponse({
      ...sound,
      notifications: null,
      items: [item("a"), { id: 5 }, null],
      events: [{ id: "e1", itemId: "a", kind: "reply", data: {} }, { id: "e2" }],
      readableItemIds: ["a", 7],
    });
    expect(read).toMatchObject({ cursor: 7, readableItemIds: ["a"] });
    expect(read!.items.map((i) => i.id)).toEqual(["a"]);
    expect(read!.events.map((e) => e.id)).toEqual(["e1"]);
    expect(read).not.toHaveProperty("notifications");
  });

  it.each([
    ["a cursor that is not whole", { cursor: 1.5, results: [] }, false],
    ["results that are no list", { cursor: 1, results: "applied" }, false],
    ["changes of an unsound envelope, which count as none", { cursor: 1, results: [], sync: { cursor: "x" } }, true],
  ])("an operation answer with %s", (_name, answer, taken) => {
    const read = readOpsAnswer(answer);
    expect(read !== null).toBe(taken);
    if (read) expect(read.sync).toBeUndefined();
  });
});

describe("refused answers in the engine", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("merges nothing of a refused pull, keeps its cursor, waits longer each time and says so after three", async () => {
    h = harness({ items: [item("A", { version: 3 })], cursor: 3 });
    h.service.pull = () =>
      ({ ...emptySync(999_999), items: [item("B", { version: 9 })], notifications: "all" }) as never;
    h.engine.start();
    await h.run(100);
    expect(h.store.get().cursor).toBe(3);
    expect(h.store.get().items.map((i) => i.id)).toEqual(["A"]);
    // Not counted as an answer of the service.
    expect(h.store.get().connectionStatus).toBe("connecting");
    expect(h.notices).toEqual([]);
    await h.run(3_500);
    // At 0, +1 and +2 s: then the person is told, once.
    expect(h.service.log.filter((l) => l.startsWith("pull"))).toHaveLength(3);
    expect(h.notices).toEqual(["That didn’t work. Nothing was lost. Try again."]);
    await h.run(30_000);
    expect(h.notices).toHaveLength(1);
    h.service.pull = () => emptySync(4, { items: [item("B", { version: 4 })] });
    await h.run(40_000);
    expect(h.store.get().cursor).toBe(4);
    expect(h.store.get().connectionStatus).toBe("online");
  });

  it("sends an operation again after a refused answer, without failing it", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    let calls = 0;
    h.service.ops = (wire) =>
      ++calls === 1
        ? ({ results: "applied", cursor: 1 } as never)
        : { results: [{ id: wire.id, status: "applied" }], cursor: 2, sync: emptySync(2) };
    h.engine.start();
    await h.run(3_000);
    expect(h.service.sent()).toEqual(["ops o1", "ops o1"]);
    expect(h.store.get().pending).toEqual([]);
    expect(h.notices).toEqual([]);
  });
});

describe("a cursor below the one sent", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));
  // A device that pulls changes (not snapshots): its reply-delivery record is current, and answers keep it so.
  const replyDelivery = {
    account: "c1:me",
    ownReplyFrameVersion: 1,
    confirmedIds: [],
    receivedIds: [],
    readIds: [],
    readRequests: [],
    receipts: [],
  };
  const diff = (cursor: number, extra = {}) => emptySync(cursor, { replyReceipts: [], ...extra });

  it("is taken, and brings one snapshot at most every 10 minutes, so skipped work arrives", async () => {
    // A poisoned cursor from an earlier answer; the service is really at 40.
    h = harness({ items: [item("A", { version: 3 })], cursor: 999_999, replyDelivery });
    h.service.pull = (since) =>
      since < 0
        ? diff(40, { snapshot: true, items: [item("A", { version: 3 }), item("S", { version: 35 })] })
        : diff(40);
    h.engine.start();
    await h.run(1_100);
    const pulls = () => h!.service.log.filter((l) => l.startsWith("pull"));
    expect(pulls()).toEqual(["pull 999999", "pull -1"]);
    expect(h.store.get().cursor).toBe(40);
    expect(
      h.store
        .get()
        .items.map((i) => i.id)
        .sort(),
    ).toEqual(["A", "S"]);

    // Again within 10 minutes: the diff is taken as it is, with no snapshot.
    h.service.pull = (since) =>
      since < 0
        ? diff(12, { snapshot: true, items: [item("A", { version: 3 }), item("S", { version: 35 })] })
        : diff(12);
    h.store.set({ cursor: 500 });
    await h.run(20_000);
    expect(pulls().slice(2)).toEqual(["pull 500"]);
    expect(h.store.get().cursor).toBe(12);
    // Once 10 minutes have passed, the next such answer brings a snapshot again.
    await h.run(CURSOR_FAULT_SNAPSHOT_MS);
    expect(pulls().filter((l) => l === "pull -1")).toHaveLength(1);
    h.store.set({ cursor: 500 });
    await h.run(20_000);
    expect(pulls().filter((l) => l === "pull -1")).toHaveLength(2);
  });

  it("in an acknowledgement's answer stays ignored as read lag only for 10 minutes", async () => {
    // An operation acknowledged at a cursor the service never reaches.
    h = harness({
      items: [item("A", { version: 3 })],
      pending: [op("o1", "A", { acknowledged: true, acknowledgedCursor: 999_999 })],
      cursor: 3,
    });
    h.service.pull = () =>
      emptySync(8, { snapshot: true, items: [item("A", { version: 8 }), item("N", { version: 7 })] });
    h.engine.start();
    await h.run(60_000);
    expect(h.store.get().pending).toHaveLength(1);
    expect(h.store.get().items.map((i) => i.id)).toEqual(["A"]);
    await h.run(READ_LAG_LIMIT_MS);
    expect(h.store.get().pending).toEqual([]);
    expect(
      h.store
        .get()
        .items.map((i) => i.id)
        .sort(),
    ).toEqual(["A", "N"]);
    expect(h.service.sent()).toEqual([]);
  });
});
