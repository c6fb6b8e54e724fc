import { afterEach, describe, expect, it } from "vitest";
import { receiptBatches } from "../../../src/core/sync";
import type { ReplyDelivery, State } from "../../../src/core/state";
import { event, item, memberState } from "../../support/fixtures";
import { apiError, emptySync, harness, op, teardown, type Harness } from "../../support/sync-harness";

const ME = { companyId: "c1", personId: "me" };
const delivery = (extra: Partial<ReplyDelivery> = {}): ReplyDelivery => ({
  account: "c1:me",
  ownReplyFrameVersion: 1,
  confirmedIds: [],
  receivedIds: [],
  readIds: [],
  readRequests: [],
  receipts: [],
  ...extra,
});

describe("receipt batches", () => {
  const replies = [
    event("r1", "A", { actorId: "sam" }),
    event("r2", "A", { actorId: "sam" }),
    event("mine", "A", { actorId: "me" }),
  ];
  const state = (d: Partial<ReplyDelivery>, extra: Partial<State> = {}) =>
    memberState({ items: [item("A")], events: replies, replyDelivery: delivery(d), ...extra });

  const cases: [string, State, { read: string[]; delivered: string[] } | null][] = [
    [
      "confirmed replies by others are delivered",
      state({ confirmedIds: ["r1", "r2", "mine"] }),
      { read: [], delivered: ["r1", "r2"] },
    ],
    [
      "received ones are not sent again",
      state({ confirmedIds: ["r1", "r2"], receivedIds: ["r1"] }),
      { read: [], delivered: ["r2"] },
    ],
    [
      "read requests go as read, and not also as delivered",
      state({ confirmedIds: ["r1", "r2"], readRequests: ["r2"] }),
      { read: ["r2"], delivered: ["r1"] },
    ],
    [
      "already read ones are not asked again",
      state({ confirmedIds: ["r1"], readRequests: ["r1"], readIds: ["r1"] }),
      { read: [], delivered: ["r1"] },
    ],
    ["unconfirmed replies wait", state({ readRequests: ["r1"] }), { read: [], delivered: [] }],
    [
      "a local event of a pending operation waits",
      state({ confirmedIds: ["r1"] }, { pending: [op("o1", "A", { localEventId: "r1", error: "x" })] }),
      { read: [], delivered: [] },
    ],
    ["another account's record sends nothing", state({ account: "c1:sam", confirmedIds: ["r1"] }), null],
  ];
  it.each(cases)("%s", (_name, s, expected) => {
    expect(receiptBatches(s, ME)).toEqual(expected);
  });

  it("sends at most 100 ids per kind, in list order", () => {
    const many = Array.from({ length: 150 }, (_, i) =>
      event(`r${String(i).padStart(3, "0")}`, "A", { actorId: "sam" }),
    );
    const ids = many.map((e) => e.id);
    const s = memberState({
      items: [item("A")],
      events: many,
      replyDelivery: delivery({ confirmedIds: ids, readRequests: ids.slice(0, 120) }),
    });
    const batches = receiptBatches(s, ME)!;
    expect(batches.read).toEqual(ids.slice(0, 100));
    expect(batches.delivered).toEqual(ids.slice(100, 150).filter((id) => !batches.read.includes(id)));
  });
});

describe("sending receipts", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  const withReplies = (d: Partial<ReplyDelivery>, extra: Partial<State> = {}) => {
    const state = {
      items: [item("A"), item("B")],
      events: [event("r1", "A", { actorId: "sam" }), event("r2", "A", { actorId: "sam" })],
      replyDelivery: delivery(d),
      ...extra,
    };
    h = harness(state);
    h.service.pull = () => emptySync(0, { replyReceipts: [] });
    return h;
  };

  it("sends read before delivered, saving first, and records what was accepted", async () => {
    const { service, store, engine, run } = withReplies({ confirmedIds: ["r1", "r2"], readRequests: ["r2"] });
    engine.start();
    await run(100);
    const log = service.log.filter((l) => l !== "capabilities" && !l.startsWith("pull"));
    expect(log).toEqual(["save", "receipts read r2", "save", "receipts delivered r1"]);
    expect(store.get().replyDelivery).toMatchObject({ receivedIds: ["r2", "r1"], readIds: ["r2"], readRequests: [] });
  });

  it("wait while an operation can be sent, and go after it", async () => {
    const { service, engine, run } = withReplies({ confirmedIds: ["r1"] }, { pending: [op("o1", "B")] });
    engine.start();
    await run(3_000);
    const sent = service.sent();
    expect(sent.indexOf("receipts delivered r1")).toBeGreaterThan(sent.indexOf("ops o1"));
  });

  it.each([
    ["failed", op("o1", "B", { error: "Refused." })],
    ["not yet due", op("o1", "B", { readyAt: Date.UTC(2026, 2, 2, 9, 0, 30) })],
  ])("do not wait behind an operation that is %s", async (_name, blocked) => {
    const { service, engine, run } = withReplies({ confirmedIds: ["r1"] }, { pending: [blocked] });
    engine.start();
    await run(2_000);
    expect(service.sent()).toEqual(["receipts delivered r1"]);
  });

  it("are tried again 5 s after a failure", async () => {
    const { service, engine, run } = withReplies({ confirmedIds: ["r1"] });
    let calls = 0;
    service.receipts = (ids) => {
      if (++calls === 1) throw apiError(503);
      return { accepted: ids, changed: true };
    };
    engine.start();
    await run(4_000);
    expect(service.sent()).toEqual(["receipts delivered r1"]);
    await run(2_000);
    expect(service.sent()).toEqual(["receipts delivered r1", "receipts delivered r1"]);
  });

  it("a 401 stops the engine and calls expired without the sign-in notice", async () => {
    const { service, engine, run, notices, expired } = withReplies({ confirmedIds: ["r1"] });
    service.receipts = () => {
      throw apiError(401);
    };
    engine.start();
    await run(10_000);
    expect(expired).toHaveBeenCalledTimes(1);
    expect(notices).toEqual([]);
    expect(service.sent()).toEqual(["receipts delivered r1"]);
  });
});
