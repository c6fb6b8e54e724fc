import { afterEach, describe, expect, it } from "vitest";
import { chooseOperation } from "../../../src/core/sync";
import type { PendingOp } from "../../../src/core/state";
import { event, item } from "../../support/fixtures";
import { apiError, emptySync, harness, op, teardown, type Harness } from "../../support/sync-harness";

const ME = { companyId: "c1", personId: "me" };
const NOW = Date.UTC(2026, 2, 2, 9, 0, 0);

describe("choosing the operation to send", () => {
  const cases: [string, PendingOp[], string | null][] = [
    ["the first in list order", [op("o1", "A"), op("o2", "B")], "o1"],
    ["a failed one holds its item but not others", [op("o1", "A", { error: "x" }), op("o2", "A"), op("o3", "B")], "o3"],
    ["local-only copies are skipped and block nothing", [op("o1", "A", { localOnly: true }), op("o2", "A")], "o2"],
    ["a waiting one holds its item", [op("o1", "A", { readyAt: NOW + 5_000 }), op("o2", "A"), op("o3", "B")], "o3"],
    ["due exactly now goes", [op("o1", "A", { readyAt: NOW })], "o1"],
    ["another account's is never sent and blocks its item", [op("o1", "A", { personId: "sam" }), op("o2", "A")], null],
    ["another company's is never sent", [op("o1", "A", { companyId: "c2" })], null],
    [
      "a create with a subject question stays eligible",
      [op("o1", "A", { kind: "create", clarification: { question: "?", options: [] } })],
      "o1",
    ],
    ["nothing pending", [], null],
  ];
  it.each(cases)("%s", (_name, pending, expected) => {
    expect(chooseOperation(pending, ME, NOW)?.id ?? null).toBe(expected);
  });
});

describe("the outbox", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("saves the record with the operation before its request leaves, and sends strictly in order", async () => {
    h = harness({ items: [item("A"), item("B")], pending: [op("o1", "A"), op("o2", "A"), op("o3", "B")] });
    h.engine.start();
    await h.run(100);
    expect(h.service.sent()).toEqual(["ops o1", "ops o2", "ops o3"]);
    // Every request's operation was in a record written before it.
    const log = h.service.log;
    for (const id of ["o1", "o2", "o3"]) {
      const sentAt = log.indexOf(`ops ${id}`);
      const savedBefore = log.slice(0, sentAt).filter((l) => l === "save").length;
      expect(h.service.saved.slice(0, savedBefore).some((s) => s.pending.some((p) => p.id === id))).toBe(true);
    }
    expect(h.store.get().pending).toEqual([]);
  });

  it("holds back only the failed operation's item until it is retried", async () => {
    h = harness({
      items: [item("A"), item("B")],
      pending: [op("o1", "A", { error: "Refused." }), op("o2", "A"), op("o3", "A"), op("o4", "B")],
    });
    h.engine.start();
    await h.run(3_000);
    expect(h.service.sent()).toEqual(["ops o4"]);
    h.store.set({ pending: h.store.get().pending.map((p) => (p.id === "o1" ? { ...p, error: undefined } : p)) });
    await h.run(100);
    expect(h.service.sent()).toEqual(["ops o4", "ops o1", "ops o2", "ops o3"]);
  });

  it("sends nothing for an action undone inside its five seconds", async () => {
    h = harness({ items: [item("A")] });
    h.engine.start();
    await h.run(10);
    const before = item("A");
    h.store.applyItem(
      { ...before, state: "done", version: 2 },
      [
        {
          id: "e1",
          itemId: "A",
          actorId: "me",
          kind: "closed",
          body: null,
          data: {},
          createdAt: new Date().toISOString(),
        },
      ],
      "Done",
    );
    await h.run(4_000);
    h.store.undo();
    await h.run(10_000);
    expect(h.service.sent()).toEqual([]);
    expect(h.store.get().pending).toEqual([]);
  });

  it("sends an undoable action once its window has closed", async () => {
    h = harness({ items: [item("A")] });
    h.engine.start();
    await h.run(10);
    h.store.applyItem(
      { ...item("A"), state: "done", version: 2 },
      [
        {
          id: "e1",
          itemId: "A",
          actorId: "me",
          kind: "closed",
          body: null,
          data: {},
          createdAt: new Date().toISOString(),
        },
      ],
      "Done",
    );
    await h.run(4_500);
    expect(h.service.sent()).toEqual([]);
    await h.run(1_500);
    expect(h.service.sent()).toHaveLength(1);
  });

  it("fails an operation whose record cannot be saved, without sending it", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    h.service.save = () => {
      throw "Secure storage is busy.";
    };
    h.engine.start();
    await h.run(100);
    expect(h.service.sent()).toEqual([]);
    expect(h.store.get().pending[0]!.error).toBe(
      "This action is not saved on this device. Keep Orvanet open and try again.",
    );
    expect(h.notices).toEqual(["This action is not saved on this device. Keep Orvanet open and try again."]);
  });

  describe("once saving works again", () => {
    const NOT_SAVED = "This action is not saved on this device. Keep Orvanet open and try again.";

    it("sends what failed for want of a save, once, as soon as another write reaches the disk", async () => {
      h = harness({ items: [item("A"), item("B")], pending: [op("o1", "A"), op("o2", "B", { error: "No." })] });
      let full = true;
      h.service.save = () => {
        if (full) throw "No space left on the device.";
      };
      h.engine.start();
      await h.run(5_000);
      expect(h.service.sent()).toEqual([]);
      expect(h.store.get().pending[0]!.error).toBe(NOT_SAVED);
      full = false;
      h.service.savedElsewhere();
      await h.run(3_000);
      // Saved once more before it goes; the refusal on another item is left for the person.
      const sentAt = h.service.log.indexOf("ops o1");
      expect(h.service.log.slice(h.service.log.indexOf("saved elsewhere"), sentAt)).toContain("save");
      expect(h.service.sent()).toEqual(["ops o1"]);
      expect(h.store.get().pending).toEqual([op("o2", "B", { error: "No." })]);
    });

    it.each([
      ["read back from disk at start", NOT_SAVED, ["ops o1"]],
      ["refused for another reason", "This item changed. Please check it before trying again.", []],
    ])("an operation %s", async (_name, error, sent) => {
      h = harness({ items: [item("A")], pending: [op("o1", "A", { error })] });
      h.engine.start();
      await h.run(2_000);
      expect(h.service.sent()).toEqual(sent);
    });

    it("leaves another account's unsaved operation alone", async () => {
      h = harness({ items: [item("A")], pending: [op("o1", "A", { personId: "sam", error: NOT_SAVED })] });
      h.engine.start();
      h.service.savedElsewhere();
      await h.run(2_000);
      expect(h.store.get().pending[0]!.error).toBe(NOT_SAVED);
    });
  });

  it("fails an operation without a payload as incomplete", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A", { payload: undefined })] });
    h.engine.start();
    await h.run(100);
    expect(h.service.sent()).toEqual([]);
    expect(h.store.get().pending[0]!.error).toBe(
      "This saved action is incomplete. Please check the item and try again.",
    );
  });

  it("removes a reply's draft from the payload it sends", async () => {
    h = harness({
      items: [item("A")],
      pending: [op("o1", "A", { kind: "reply", payload: { body: "hi", draft: { body: "hi" } } })],
    });
    const payloads: unknown[] = [];
    h.service.ops = (wire) => {
      payloads.push(wire.payload);
      return { results: [{ id: wire.id, status: "applied" }], cursor: 1, sync: emptySync(1) };
    };
    h.engine.start();
    await h.run(100);
    expect(payloads).toEqual([{ body: "hi" }]);
  });
});

describe("failure classes of a send", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  const cases: [string, unknown, { kept: boolean; error?: string; status: string }][] = [
    ["no answer", new TypeError("Failed to fetch"), { kept: true, status: "offline" }],
    ["408", apiError(408), { kept: true, status: "offline" }],
    ["429", apiError(429), { kept: true, status: "offline" }],
    ["503", apiError(503), { kept: true, status: "offline" }],
    ["a failure that is no answer error", new Error("boom"), { kept: true, status: "offline" }],
    [
      "422 fails visibly with the service's words",
      apiError(422, "Too long."),
      { kept: true, error: "Too long.", status: "online" },
    ],
    ["409", apiError(409, "Changed."), { kept: true, error: "Changed.", status: "online" }],
    // Refused whole like a failed request, without claiming the service answered; the action itself is sound.
    ["a malformed 2xx answer", null, { kept: true, status: "online" }],
  ];
  it.each(cases)("%s", async (_name, failure, expected) => {
    h = harness({ items: [item("A")] });
    h.service.ops = () => {
      if (failure === null) return { nonsense: true } as never;
      throw failure;
    };
    h.engine.start();
    await h.run(50);
    // Added after the first pull, so that the send is the tick's only request.
    h.store.set({ pending: [op("o1", "A")] });
    await h.run(50);
    const left = h.store.get().pending.find((p) => p.id === "o1");
    expect(left !== undefined).toBe(expected.kept);
    expect(left?.error).toBe(expected.error);
    expect(h.store.get().connectionStatus).toBe(expected.status);
    expect(left?.payload).toEqual({ body: null });
  });

  it("sends the same id again after a 503, and the 200 removes it", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    let calls = 0;
    h.service.ops = (wire) => {
      if (++calls === 1) throw apiError(503);
      return { results: [{ id: wire.id, status: "applied" }], cursor: 1, sync: emptySync(1) };
    };
    h.engine.start();
    await h.run(3_000);
    expect(h.service.sent()).toEqual(["ops o1", "ops o1"]);
    expect(h.store.get().pending).toEqual([]);
    expect(h.store.get().connectionStatus).toBe("online");
    // The retry did not write the unchanged record again.
    const saves = h.service.log.slice(0, h.service.log.lastIndexOf("ops o1")).filter((l) => l === "save");
    expect(saves).toHaveLength(1);
  });

  it("backs off between retries instead of sending every second", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    h.service.ops = () => {
      throw apiError(503);
    };
    h.engine.start();
    await h.run(20_000);
    // 0, +1, +2, +4, +8 s (and the next at +16 s beyond the window).
    expect(h.service.sent()).toHaveLength(5);
  });

  it("on a 401 shows the exact notice, stops, and calls expired once; the work stays", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    h.service.ops = () => {
      throw apiError(401);
    };
    h.engine.start();
    await h.run(5_000);
    expect(h.notices).toEqual(["Your sign-in expired. Your unsent work is saved on this device."]);
    expect(h.expired).toHaveBeenCalledTimes(1);
    expect(h.store.get().pending.map((p) => p.id)).toEqual(["o1"]);
    expect(h.service.sent()).toEqual(["ops o1"]);
  });

  it("calls expired once when a send and a receipt both meet a 401", async () => {
    h = harness({
      items: [item("A"), item("B")],
      events: [
        {
          id: "r1",
          itemId: "B",
          actorId: "sam",
          kind: "reply",
          body: "x",
          data: {},
          createdAt: "2026-03-02T08:00:00.000Z",
        },
      ],
      replyDelivery: {
        account: "c1:me",
        ownReplyFrameVersion: 1,
        confirmedIds: ["r1"],
        receivedIds: [],
        readIds: [],
        readRequests: [],
        receipts: [],
      },
      pending: [op("o1", "A", { error: "x" })],
    });
    h.service.receipts = () => {
      throw apiError(401);
    };
    h.service.pull = () => {
      throw apiError(401);
    };
    h.engine.start();
    await h.run(5_000);
    expect(h.expired).toHaveBeenCalledTimes(1);
  });

  it("a refused claim puts the item back as it was before the claim", async () => {
    const before = item("A", { ownerId: null, version: 3 });
    const claimed = { ...before, ownerId: "me" };
    h = harness({ items: [claimed], pending: [op("o1", "A", { kind: "claim", payload: {}, claimBase: before })] });
    h.service.ops = (wire) => ({
      results: [{ id: wire.id, status: "refused", reason: "Someone else is responsible for this." }],
      cursor: 4,
    });
    h.engine.start();
    await h.run(50);
    expect(h.store.get().items[0]).toEqual(before);
    expect(h.store.get().pending[0]!.error).toBe("Someone else is responsible for this.");
  });

  it("a superseded operation takes the service's copy when nothing else is pending on the item", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    const theirs = item("A", { version: 9, body: "Changed elsewhere" });
    h.service.ops = (wire) => ({ results: [{ id: wire.id, status: "superseded", item: theirs }], cursor: 9 });
    h.engine.start();
    await h.run(50);
    expect(h.store.get().items[0]!.body).toBe("Changed elsewhere");
    expect(h.store.get().pending[0]!.error).toBe("This item changed. Please check it before trying again.");
  });

  it("a refused reaction is dropped silently", async () => {
    h = harness({
      items: [item("A")],
      pending: [op("o1", "A", { kind: "set_reaction", payload: { replyEventId: "r", emoji: "👍", active: true } })],
    });
    h.service.ops = (wire) => ({ results: [{ id: wire.id, status: "refused", reason: "Gone." }], cursor: 1 });
    h.engine.start();
    await h.run(50);
    expect(h.store.get().pending).toEqual([]);
    expect(h.notices).toEqual([]);
  });

  it("an applied operation without changes stays acknowledged until a pull reaches its cursor, and is not sent twice", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    h.service.ops = (wire) => ({ results: [{ id: wire.id, status: "applied" }], cursor: 7 });
    let snapshotCursor = 5;
    h.service.pull = (since) => emptySync(snapshotCursor, { snapshot: since < 0, items: [item("A", { version: 5 })] });
    h.engine.start();
    await h.run(50);
    expect(h.store.get().pending[0]).toMatchObject({ id: "o1", acknowledged: true, acknowledgedCursor: 7 });
    snapshotCursor = 7;
    await h.run(1_000);
    expect(h.store.get().pending).toEqual([]);
    expect(h.service.sent()).toEqual(["ops o1"]);
  });

  it("a pull's 4xx is shown once and holds no unrelated operation back", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A", { readyAt: Date.UTC(2026, 2, 2, 9, 0, 3) })] });
    h.service.pull = () => {
      throw apiError(403, "Not allowed.");
    };
    h.engine.start();
    await h.run(10_000);
    expect(h.service.sent()).toEqual(["ops o1"]);
    expect(h.store.get().pending).toEqual([]);
    expect(h.notices).toEqual(["Not allowed."]);
    expect(h.store.get().connectionStatus).toBe("online");
  });

  it("a hung request frees the engine once its bound passes, and the operation goes again", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    let calls = 0;
    h.service.ops = (wire) => {
      if (++calls === 1) return new Promise(() => {});
      return { results: [{ id: wire.id, status: "applied" }], cursor: 1, sync: emptySync(1) };
    };
    h.engine.start();
    await h.run(60_000);
    expect(h.service.sent()).toEqual(["ops o1", "ops o1"]);
    expect(h.store.get().pending).toEqual([]);
  });

  it("a tick from before a stop and start does not write into the restarted engine", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A")] });
    let release: (v: unknown) => void = () => {};
    h.service.ops = (wire) =>
      new Promise((resolve) => {
        release = () => resolve({ results: [{ id: wire.id, status: "refused", reason: "Old answer." }], cursor: 1 });
      }) as never;
    h.engine.start();
    await h.run(10);
    h.engine.stop();
    h.service.ops = (wire) => ({ results: [{ id: wire.id, status: "applied" }], cursor: 2, sync: emptySync(2) });
    h.engine.start();
    release(null);
    await h.run(50);
    expect(h.notices).toEqual([]);
    expect(h.store.get().pending).toEqual([]);
    expect(h.service.sent()).toEqual(["ops o1", "ops o1"]);
  });
});

describe("polling", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  const cases: [string, number | null, number][] = [
    ["500 ms is held at 1 s", 500, 1_000],
    ["60 s is held at 20 s", 60_000, 20_000],
    ["5 s stays", 5_000, 5_000],
    ["failed capabilities poll every 15 s", null, 15_000],
  ];
  it.each(cases)("%s", async (_name, interval, gap) => {
    h = harness();
    const base = h.service.capabilities;
    h.service.capabilities = () => {
      if (interval === null) throw new TypeError("Failed to fetch");
      return { ...(base() as object), pollIntervalMs: interval } as never;
    };
    h.engine.start();
    await h.run(10);
    const start = h.service.log.filter((l) => l.startsWith("pull")).length;
    await h.run(gap * 3);
    expect(h.service.log.filter((l) => l.startsWith("pull")).length - start).toBe(3);
  });

  it("a tick with nothing to do makes no request", async () => {
    h = harness();
    h.engine.start();
    await h.run(100);
    const count = h.service.log.length;
    await h.run(10_000);
    expect(h.service.log.length).toBe(count);
  });

  it("opens the live channel only when the service offers it, and every connect pulls", async () => {
    h = harness();
    const base = h.service.capabilities;
    h.service.capabilities = () => ({ ...(base() as object), transport: "websocket" }) as never;
    h.engine.start();
    await h.run(100);
    expect(h.service.live).toHaveLength(1);
    const pulls = () => h!.service.log.filter((l) => l.startsWith("pull")).length;
    const before = pulls();
    h.service.live[0]!.bump(0);
    await h.run(10);
    expect(pulls()).toBe(before + 1);
    h.engine.stop();
    expect(h.service.live[0]!.closed).toBe(true);
  });
});

describe("one operation the service keeps failing", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it.each([
    ["503", () => apiError(503)],
    ["429", () => apiError(429)],
    ["no result entry for it", null],
  ])(
    "answered %s on every try, it stops holding back other items' work, keeps its own item's order, and says so",
    async (_name, failure) => {
      h = harness({
        items: [item("A"), item("B"), item("C")],
        pending: [op("a1", "A"), op("a2", "A"), op("b1", "B"), op("c1", "C")],
      });
      let cursor = 0;
      h.service.ops = (wire) => {
        if (wire.itemId === "A") {
          if (failure) throw failure();
          return { results: [], cursor };
        }
        cursor++;
        return { results: [{ id: wire.id, status: "applied" }], cursor, sync: emptySync(cursor) };
      };
      h.engine.start();
      await h.run(10_000);
      const sent = h.service.sent();
      // Three tries in a row, then the rest passes it; what follows it on its item waits.
      expect(sent.slice(0, 3)).toEqual(["ops a1", "ops a1", "ops a1"]);
      expect(sent).toContain("ops b1");
      expect(sent).toContain("ops c1");
      expect(sent).not.toContain("ops a2");
      expect(h.store.get().pending.map((o) => o.id)).toEqual(["a1", "a2"]);
      expect(Object.keys(h.store.get().outboxWaits ?? {})).toEqual(["a1"]);
      expect(h.store.get().pending[0]!.error).toBeUndefined();
      // It is still tried on the loop's backoff, not every second; once taken, the item's next goes.
      const tries = sent.filter((l) => l === "ops a1").length;
      expect(tries).toBeGreaterThan(3);
      expect(tries).toBeLessThan(7);
      h.service.ops = (wire) => {
        cursor++;
        return { results: [{ id: wire.id, status: "applied" }], cursor, sync: emptySync(cursor) };
      };
      await h.run(40_000);
      expect(h.store.get().pending).toEqual([]);
      expect(h.store.get().outboxWaits).toEqual({});
    },
  );

  it("does not set one aside while the service fails everything, pulls included", async () => {
    h = harness({ items: [item("A"), item("B")], pending: [op("a1", "A"), op("b1", "B")] });
    h.service.ops = () => {
      throw apiError(503);
    };
    h.service.pull = () => {
      throw apiError(503);
    };
    h.engine.start();
    await h.run(20_000);
    expect(new Set(h.service.sent())).toEqual(new Set(["ops a1"]));
    expect(h.store.get().outboxWaits ?? {}).toEqual({});
  });

  it("lets receipts go while the only operation that waits is set aside", async () => {
    h = harness({
      items: [item("A"), item("B")],
      events: [{ ...event("r1", "B", { actorId: "sam" }) }],
      pending: [op("a1", "A")],
      replyDelivery: {
        account: "c1:me",
        ownReplyFrameVersion: 1,
        confirmedIds: ["r1"],
        receivedIds: [],
        readIds: [],
        readRequests: [],
        receipts: [],
      },
    });
    h.service.ops = () => {
      throw apiError(503);
    };
    h.engine.start();
    await h.run(15_000);
    expect(h.service.sent()).toContain("receipts delivered r1");
  });
});

describe("work the service turned down", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("a refused done shows the item as the service holds it after the next pull, not as closed", async () => {
    const open = item("A", { version: 3 });
    const closed = item("A", { version: 4, state: "done", closedAt: "2026-03-02T09:00:00.000Z" });
    h = harness({ items: [closed], cursor: 3, pending: [op("o1", "A", { localEventId: "e_done" })] });
    h.service.ops = (wire) => ({ results: [{ id: wire.id, status: "refused", reason: "Not yours." }], cursor: 3 });
    h.service.pull = (since) => emptySync(3, { snapshot: since < 0, items: since < 0 ? [open] : [] });
    h.engine.start();
    await h.run(2_000);
    expect(h.store.get().pending[0]).toMatchObject({ id: "o1", error: "Not yours." });
    expect(h.store.get().items[0]).toEqual(open);
    expect(h.service.log).toContain("pull -1");
  });

  it("a superseded operation keeps the service's copy it brought, and a later pull's newer copy", async () => {
    h = harness({ items: [item("A")], pending: [op("o1", "A"), op("o2", "A")] });
    const theirs = item("A", { version: 9 });
    h.service.ops = (wire) => ({ results: [{ id: wire.id, status: "superseded", item: theirs }], cursor: 9 });
    h.engine.start();
    await h.run(50);
    expect(h.store.get().pending[0]!.serviceItem).toEqual(theirs);
    const newer = item("A", { version: 11, body: "Newer" });
    h.service.pull = (since) => emptySync(11, { snapshot: since < 0, items: [newer] });
    await h.run(16_000);
    expect(h.store.get().pending[0]!.serviceItem).toEqual(newer);
  });

  it("a failed operation given up makes the next pull a snapshot that shows the service's copy", async () => {
    const mine = item("A", { version: 6, body: "Mine" });
    h = harness({ items: [mine], cursor: 5, pending: [op("o1", "A", { error: "No.", refused: true })] });
    const theirs = item("A", { version: 5, body: "Theirs" });
    h.service.pull = (since) => emptySync(5, { snapshot: since < 0, items: since < 0 ? [theirs] : [] });
    h.engine.start();
    await h.run(100);
    h.service.log = [];
    h.store.set({ pending: [] });
    await h.run(100);
    expect(h.service.log).toContain("pull -1");
    expect(h.store.get().items[0]).toEqual(theirs);
  });
});

describe("a service copy passed over while its item's work was pending", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("arrives by snapshot once that work has gone, though no answer to it carried the item", async () => {
    const file = { id: "att_1", itemId: "A", companyId: "c1", filename: "a.txt", contentType: "text/plain" };
    h = harness({
      items: [item("A", { version: 2 })],
      cursor: 2,
      // A record that pulls changes since its cursor rather than snapshots.
      replyDelivery: {
        account: "c1:me",
        ownReplyFrameVersion: 1,
        confirmedIds: [],
        receivedIds: [],
        readIds: [],
        readRequests: [],
        receipts: [],
      },
      localFiles: [{ ...file, base64: btoa("hello") }],
      pending: [op("att_1", "A", { kind: "attachment", payload: { ...file, base64: btoa("hello") } })],
    });
    const theirs = item("A", { version: 5, state: "done", closedAt: "2026-03-02T09:00:00.000Z" });
    const delivery = { replyReceipts: [], receivedReplyIds: [], readReplyIds: [] };
    let uploading = true;
    h.service.upload = () => (uploading ? Promise.reject(new TypeError("Failed to fetch")) : {});
    h.service.pull = (since) =>
      since < 0
        ? emptySync(5, { snapshot: true, items: [theirs], ...delivery })
        : emptySync(5, { items: since < 5 ? [theirs] : [], ...delivery });
    h.engine.start();
    await h.run(2_000);
    // Passed over while the upload was pending, and the cursor moved past it.
    expect([h.store.get().items[0]!.version, h.store.get().cursor]).toEqual([2, 5]);
    uploading = false;
    await h.run(2_000);
    expect(h.store.get().pending).toEqual([]);
    expect(h.service.log).toContain("pull -1");
    expect(h.store.get().items[0]).toEqual(theirs);
  });
});
