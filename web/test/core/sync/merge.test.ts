import { afterEach, describe, expect, it } from "vitest";
import { mergeSnapshot, type MergeContext } from "../../../src/core/sync";
import type { State } from "../../../src/core/state";
import { event, item, memberState } from "../../support/fixtures";
import { emptySync, harness, op, teardown, type Harness } from "../../support/sync-harness";

const ctx = (confirmed: [string, number][] = []): MergeContext => ({
  companyId: "c1",
  personId: "me",
  confirmedCreates: new Map(confirmed),
  eventId: () => "e_projection",
});

const merged = (state: State, answer: Parameters<typeof mergeSnapshot>[1], c = ctx()) => {
  const out = mergeSnapshot(state, answer, null, c);
  if (!out) throw new Error("ignored");
  return { ...state, ...out.patch, revocation: out.revocation };
};

describe("merging a pull", () => {
  it("never overwrites an item with the person's own pending action, but a personal one does not protect", () => {
    const state = memberState({
      items: [item("A", { body: "mine", version: 2 }), item("B", { body: "mine", version: 2 })],
      pending: [op("o1", "A"), op("o2", "B", { kind: "set_pin", payload: { pinned: true } })],
    });
    const out = merged(
      state,
      emptySync(5, { items: [item("A", { body: "theirs", version: 5 }), item("B", { body: "theirs", version: 5 })] }),
    );
    expect(out.items.map((i) => i.body)).toEqual(["mine", "theirs"]);
  });

  it("a diff keeps local items and takes newer or equal service copies only", () => {
    const state = memberState({
      items: [item("A", { version: 4, body: "local" }), item("B", { version: 4, body: "local" })],
    });
    const out = merged(
      state,
      emptySync(6, {
        items: [
          item("A", { version: 3, body: "old" }),
          item("B", { version: 4, body: "same" }),
          item("C", { version: 6 }),
        ],
      }),
    );
    expect(out.items.map((i) => `${i.id}:${i.body}`)).toEqual(["A:local", "B:same", "C:Body of C"]);
  });

  it("a snapshot drops local copies it supersedes but keeps items newer than its cursor", () => {
    const state = memberState({ items: [item("old", { version: 3 }), item("fresh", { version: 9 })] });
    const out = merged(state, emptySync(8, { snapshot: true, items: [] }));
    expect(out.items.map((i) => i.id)).toEqual(["fresh"]);
  });

  it("projects a pending claim onto the service's newer copy and keeps it as the claim's base", () => {
    const base = item("A", { ownerId: null, version: 3, eligibleOwnerIds: ["me"] });
    const state = memberState({
      items: [{ ...base, ownerId: "me" }],
      pending: [op("o1", "A", { kind: "claim", payload: {}, claimBase: base })],
    });
    const theirs = { ...base, version: 6, body: "edited" };
    const out = merged(state, emptySync(6, { items: [theirs] }));
    expect(out.items[0]).toMatchObject({ ownerId: "me", body: "edited", version: 6 });
    expect(out.pending[0]!.claimBase).toEqual(theirs);
  });

  it("an answer older than the acknowledgement is ignored entirely", () => {
    const state = memberState({
      items: [item("A")],
      pending: [op("o1", "A", { acknowledged: true, acknowledgedCursor: 9 })],
    });
    expect(mergeSnapshot(state, emptySync(8), { id: "o1", acknowledgedCursor: 9 }, ctx())).toBeNull();
    const out = mergeSnapshot(state, emptySync(9), { id: "o1", acknowledgedCursor: 9 }, ctx())!;
    expect(out.patch.pending).toEqual([]);
  });

  it("a reply confirmed by the pull leaves with its local event, but only for its own operation id", () => {
    const state = memberState({
      items: [item("A")],
      events: [event("local1", "A"), event("local2", "A")],
      pending: [
        op("o1", "A", { kind: "reply", localEventId: "local1" }),
        op("o2", "A", { kind: "reply", localEventId: "local2" }),
      ],
    });
    const out = merged(state, emptySync(3, { events: [event("srv1", "A", { data: { operationId: "o1" } })] }));
    expect(out.pending.map((p) => p.id)).toEqual(["o2"]);
    expect(out.events.map((e) => e.id)).toEqual(["local2", "srv1"]);
  });

  it("an answer's created event replaces a local one, and a created event with a request hash wins locally", () => {
    const state = memberState({
      items: [item("A"), item("B")],
      events: [
        event("c_local", "A", { kind: "created" }),
        event("c_plain", "B", { kind: "created" }),
        event("c_hash", "B", { kind: "created", data: { requestHash: "h" } }),
      ],
    });
    const out = merged(state, emptySync(3, { events: [event("c_srv", "A", { kind: "created" })] }));
    expect(out.events.map((e) => e.id)).toEqual(["c_hash", "c_srv"]);
  });

  it("takes this device's routing guess away with the created event the service's account of the sending replaces", () => {
    const sent = (id: string) => [
      event(`c_${id}`, id, { kind: "created", data: { routingGuessId: `g_${id}` } }),
      event(`g_${id}`, id, { kind: "routed", actorId: null, data: { areaId: "billing" } }),
    ];
    const state = memberState({ items: [item("A"), item("B")], events: [...sent("A"), ...sent("B")] });
    const answer = emptySync(3, {
      events: [
        event("c_srv", "A", { kind: "created", data: { requestHash: "h" } }),
        event("r_srv", "A", { kind: "routed", actorId: null, data: { areaId: "billing" } }),
      ],
    });
    // B's sending is not answered yet: its guess stays.
    expect(merged(state, answer).events.map((e) => e.id)).toEqual(["c_B", "g_B", "c_srv", "r_srv"]);
    // A created event with the service's hash held already wins the same way.
    const held = memberState({ items: [item("A")], events: [...sent("A"), ...answer.events] });
    expect(merged(held, emptySync(4)).events.map((e) => e.id)).toEqual(["c_srv", "r_srv"]);
  });

  describe("a list the answer leaves out means unchanged", () => {
    const delivery = {
      account: "c1:me",
      ownReplyFrameVersion: 1,
      confirmedIds: ["r1"],
      receivedIds: [],
      readIds: [],
      readRequests: [],
      receipts: [],
    };
    const state = memberState({
      items: [item("A")],
      events: [event("r1", "A", { actorId: "sam" })],
      notifications: [{ id: "n1", itemId: "A", at: "2026-03-02T09:00:00.000Z" }],
      notificationAccount: "c1:me",
      personalPins: { "c1:me": ["A"], "c2:x": ["Z"] },
      personalOrder: { "c1:me": ["A"] },
      reactions: [{ replyEventId: "r1", personId: "sam", emoji: "👍" }],
      agentRuns: { account: "c1:me", runs: [{ itemId: "A" }] },
      replyDelivery: delivery,
    });
    const fields = [
      "notifications",
      "personalPins",
      "personalOrder",
      "reactions",
      "agentRuns",
      "replyDelivery",
    ] as const;
    it.each(fields)("%s", (field) => {
      const out = merged(state, emptySync(3));
      expect(out[field]).toEqual(state[field]);
    });
    it("and a list that is there replaces this account's entry only", () => {
      const out = merged(state, emptySync(3, { pinnedItemIds: [], notifications: [], reactions: [] }));
      expect(out.personalPins).toEqual({ "c1:me": [], "c2:x": ["Z"] });
      expect(out.notifications).toEqual([]);
      expect(out.reactions).toEqual([]);
    });
  });

  it("builds reply delivery from a snapshot: frame version 1, receipts and ids only for held events", () => {
    const state = memberState({ items: [item("A")] });
    const out = merged(
      state,
      emptySync(4, {
        snapshot: true,
        items: [item("A")],
        events: [event("r1", "A", { actorId: "sam" })],
        replyReceipts: [
          { replyEventId: "r1", deliveredAt: null, readAt: null },
          { replyEventId: "gone", deliveredAt: null, readAt: null },
        ],
        receivedReplyIds: ["r1", "gone"],
      }),
    );
    expect(out.replyDelivery).toEqual({
      account: "c1:me",
      ownReplyFrameVersion: 1,
      confirmedIds: ["r1"],
      receivedIds: ["r1"],
      readIds: [],
      readRequests: [],
      receipts: [{ replyEventId: "r1", deliveredAt: null, readAt: null }],
    });
  });

  it("revocation by readable ids prunes the item and everything that hangs off it", () => {
    const state = memberState({
      items: [item("A"), item("B")],
      events: [event("e1", "A"), event("e2", "B")],
      pending: [op("o1", "B"), op("o2", "A", { kind: "set_order", payload: { itemIds: ["A", "B"] } })],
      localFiles: [{ id: "att_1", itemId: "B", companyId: "c1", filename: "f", contentType: "", base64: "" }],
      replyDrafts: { "c1:me:B": { itemId: "B", companyId: "c1", personId: "me", body: "x", files: [] } },
      routingLearning: [{ sourceId: "B", companyId: "local:c1", body: "x", areaId: "billing", updatedAt: "" }],
      undo: { label: "Done", itemId: "B", restore: item("B"), expiresAt: 0, eventIds: [] },
    });
    const out = merged(state, emptySync(5, { readableItemIds: ["A"] }));
    expect(out.revocation).toBe(true);
    expect(out.items.map((i) => i.id)).toEqual(["A"]);
    expect(out.events.map((e) => e.id)).toEqual(["e1"]);
    expect(out.pending).toEqual([]);
    expect(out.localFiles).toEqual([]);
    expect(out.replyDrafts).toEqual({});
    expect(out.routingLearning).toEqual([]);
    expect(out.undo).toBeNull();
    expect(out.privacyCleanupPending).toBe(true);
  });
});

describe("merging through the engine", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("a revocation writes the record twice in a row, then clears the cleanup flag", async () => {
    h = harness({ items: [item("A"), item("B")], events: [event("e2", "B")] });
    h.service.pull = (since) => emptySync(5, { snapshot: since < 0, items: [item("A")], readableItemIds: ["A"] });
    h.engine.start();
    await h.run(100);
    const saves = h.service.saved;
    expect(saves).toHaveLength(2);
    for (const saved of saves) {
      expect(saved.items.map((i) => i.id)).toEqual(["A"]);
      expect(saved.events).toEqual([]);
      expect(saved.privacyCleanupPending).toBe(true);
    }
    expect(h.store.get().privacyCleanupPending).toBe(false);
  });

  it("a cleanup whose save fails leaves the flag and is tried again on the next tick", async () => {
    h = harness({ items: [item("A")], privacyCleanupPending: true });
    let fails = 1;
    h.service.save = () => {
      if (fails-- > 0) throw "Secure storage is busy.";
    };
    h.engine.start();
    await h.run(50);
    expect(h.store.get().privacyCleanupPending).toBe(true);
    expect(h.store.get().connectionStatus).toBe("offline");
    await h.run(2_000);
    expect(h.store.get().privacyCleanupPending).toBe(false);
  });

  it("hands the first snapshot's readable ids of held items to a waiting link, once", async () => {
    const calls: string[][] = [];
    h = harness({ items: [item("A")] }, (ids) => calls.push(ids));
    h.service.pull = (since) =>
      emptySync(5, {
        snapshot: since < 0,
        items: [item("A"), item("B", { companyId: "c2" })],
        readableItemIds: ["A", "B", "Z"],
      });
    h.engine.start();
    await h.run(40_000);
    expect(calls).toEqual([["A"]]);
  });

  it("asks for a snapshot until reply delivery is known, then for changes since the cursor", async () => {
    h = harness({ items: [] });
    h.service.pull = (since) => emptySync(7, { snapshot: since < 0, replyReceipts: [] });
    h.engine.start();
    await h.run(16_000);
    expect(h.service.log.filter((l) => l.startsWith("pull"))).toEqual(["pull -1", "pull 7"]);
  });
});

describe("catching up on service copies a merge passed over", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  const delivery = {
    account: "c1:me",
    ownReplyFrameVersion: 1,
    confirmedIds: [],
    receivedIds: [],
    readIds: [],
    readRequests: [],
    receipts: [],
  };
  const pulls = () => h!.service.log.filter((l) => l.startsWith("pull"));

  it.each([
    { case: "an acknowledged done whose answer lacks its item", kind: "done" as const, carries: false, snapshot: true },
    {
      case: "an acknowledged done whose answer carries its item",
      kind: "done" as const,
      carries: true,
      snapshot: false,
    },
    {
      case: "a personal pin, which never protects its item",
      kind: "set_pin" as const,
      carries: false,
      snapshot: false,
    },
  ])("$case: snapshot next = $snapshot", async ({ kind, carries, snapshot }) => {
    h = harness({
      items: [item("A", { version: 3 })],
      cursor: 9,
      replyDelivery: delivery,
      pending: [op("o1", "A", { kind })],
    });
    h.service.ops = (wire) => ({
      results: [{ id: wire.id, status: "duplicate" }],
      cursor: 9,
      sync: emptySync(9, { items: carries ? [item("A", { version: 8, state: "done" })] : [], replyReceipts: [] }),
    });
    h.service.pull = (since) =>
      emptySync(9, { snapshot: since < 0, items: [item("A", { version: 8, state: "done" })], replyReceipts: [] });
    h.engine.start();
    await h.run(50);
    expect(h.store.get().pending).toEqual([]);
    expect(pulls().includes("pull -1")).toBe(snapshot);
    if (snapshot || carries) expect(h.store.get().items[0]).toMatchObject({ version: 8, state: "done" });
  });

  it("a diff naming a readable item the device does not hold asks for one snapshot, once per item", async () => {
    h = harness({ items: [item("A", { version: 3 })], cursor: 9, replyDelivery: delivery });
    h.service.pull = (since) =>
      emptySync(9, {
        snapshot: since < 0,
        items: since < 0 ? [item("A", { version: 3 })] : [],
        readableItemIds: ["A", "B"],
        replyReceipts: [],
      });
    h.engine.start();
    await h.run(50);
    await h.run(1_000);
    await h.run(16_000);
    expect(pulls()).toEqual(["pull 9", "pull -1", "pull 9"]);
  });
});
