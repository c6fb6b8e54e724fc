import { afterEach, describe, expect, it } from "vitest";
import type { CreateItemResult } from "../../../src/core/api/types";
import { item } from "../../support/fixtures";
import { emptySync, harness, op, teardown, type Harness } from "../../support/sync-harness";

const held = () => item("i_new", { senderId: "me", ownerId: null, areaId: null, state: "needs_routing", version: 0 });
const createOp = (extra = {}) =>
  op("o1", "i_new", {
    kind: "create",
    payload: { visibility: "public", body: "Laptop broke", urgent: false, clarifyingAreaId: null },
    ...extra,
  });
const clarify: CreateItemResult = {
  kind: "clarify",
  question: "Which subject?",
  options: [
    { label: "IT", areaId: "it" },
    { label: "Billing", areaId: "billing" },
  ],
};
const routed = (areaId: string): CreateItemResult => ({
  kind: "routed",
  item: item("i_new", { senderId: "me", ownerId: "bo", areaId, version: 12 }),
  ownerName: "Bo",
  areaName: areaId,
  arrivesAt: null,
});

describe("the create exchange", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));

  it("asks twice, keeps one operation with the latest question, and sends the sender's choice", async () => {
    h = harness({ items: [held()], pending: [createOp()] });
    const answers: CreateItemResult[] = [clarify, { ...clarify, question: "Which one, really?" }, routed("it")];
    h.service.create = () => answers.shift()!;
    h.engine.start();
    await h.run(100);
    expect(h.store.get().pending.map((p) => p.clarification?.question)).toEqual(["Which subject?"]);
    // Waiting for the sender: not asked again every second, and no pull forced by it.
    const pulls = h.service.log.filter((l) => l.startsWith("pull")).length;
    await h.run(5_000);
    expect(h.service.sent()).toEqual(["create i_new"]);
    expect(h.service.log.filter((l) => l.startsWith("pull")).length).toBe(pulls);
    await h.run(30_000);
    expect(h.store.get().pending.map((p) => p.clarification?.question)).toEqual(["Which one, really?"]);
    // The sender chooses (the Box's send path puts the choice into the payload and clears the question).
    h.store.set({
      pending: h.store.get().pending.map((p) => {
        const { clarification: _c, ...rest } = p;
        return { ...rest, payload: { ...rest.payload, clarifyingAreaId: "it" } };
      }),
    });
    await h.run(100);
    expect(h.service.sent()).toEqual(["create i_new", "create i_new", "create i_new it"]);
    expect(h.store.get().pending).toEqual([]);
    expect(h.store.get().items[0]).toMatchObject({ areaId: "it", version: 12 });
  });

  it.each([
    ["routed elsewhere than the subject chosen meanwhile adds exactly one reassign", "billing", 1],
    ["routed to the chosen subject adds nothing", "it", 0],
  ])("%s", async (_name, routedTo, reassigns) => {
    h = harness({ items: [held()], pending: [createOp()] });
    let release: () => void = () => {};
    h.service.create = () =>
      new Promise<CreateItemResult>((resolve) => {
        release = () => resolve(routed(routedTo));
      });
    h.engine.start();
    await h.run(10);
    // The sender picks a subject while the create is on its way.
    h.store.set({ pending: h.store.get().pending.map((p) => ({ ...p, routeAfterCreate: "it" })) });
    release();
    await h.run(100);
    const sent = h.service.sent();
    expect(sent.filter((l) => l.startsWith("create"))).toEqual(["create i_new"]);
    expect(sent.filter((l) => l.startsWith("ops"))).toHaveLength(reassigns);
    expect(h.store.get().pending).toEqual([]);
  });

  it("a question answered while the create was on its way sends the choice at once", async () => {
    h = harness({ items: [held()], pending: [createOp()] });
    let first = true;
    let release: () => void = () => {};
    h.service.create = () => {
      if (!first) return routed("it");
      first = false;
      return new Promise<CreateItemResult>((resolve) => {
        release = () => resolve(clarify);
      });
    };
    h.engine.start();
    await h.run(10);
    h.store.set({ pending: h.store.get().pending.map((p) => ({ ...p, routeAfterCreate: "it" })) });
    release();
    await h.run(100);
    expect(h.service.sent()).toEqual(["create i_new", "create i_new it"]);
    expect(h.store.get().pending).toEqual([]);
  });

  it("a routed create is pulled right after, and a snapshot older than it keeps the item", async () => {
    h = harness({ items: [held()], pending: [createOp()] });
    h.service.create = () => routed("it");
    h.service.pull = (since) => emptySync(10, { snapshot: since < 0, readableItemIds: [] });
    h.engine.start();
    await h.run(100);
    const log = h.service.log;
    expect(log.indexOf("pull -1")).toBeGreaterThan(log.indexOf("create i_new"));
    expect(h.store.get().items.map((i) => i.id)).toEqual(["i_new"]);
    // A later snapshot at or above the item's version, without it, removes it.
    h.service.pull = (since) => emptySync(12, { snapshot: since < 0, readableItemIds: [] });
    await h.run(16_000);
    expect(h.store.get().items).toEqual([]);
  });

  it("a refused create fails with the service's reason", async () => {
    h = harness({ items: [held()], pending: [createOp()] });
    h.service.create = () => ({ kind: "refused", reason: "This text is too long." });
    h.engine.start();
    await h.run(100);
    expect(h.store.get().pending[0]!.error).toBe("This text is too long.");
  });

  it("a create answer without an item is refused like a failed request: sent again later, told after three", async () => {
    h = harness({ items: [held()], pending: [createOp()] });
    h.service.create = () => ({ kind: "routed" }) as never;
    h.engine.start();
    await h.run(2_500);
    // At once, then after 1 s: each refusal waits longer, and the action itself is not failed.
    expect(h.service.sent()).toEqual(["create i_new", "create i_new"]);
    expect(h.notices).toEqual([]);
    await h.run(1_000);
    expect(h.service.sent()).toHaveLength(3);
    expect(h.notices).toEqual(["That didn’t work. Nothing was lost. Try again."]);
    expect(h.store.get().pending[0]!.error).toBeUndefined();
    h.service.create = () => routed("it");
    await h.run(5_000);
    expect(h.store.get().pending).toEqual([]);
    expect(h.store.get().items[0]).toMatchObject({ ownerId: "bo", areaId: "it" });
  });
});

describe("the attachment exchange", () => {
  let h: Harness | undefined;
  afterEach(() => teardown(h));
  const file = {
    id: "att_1",
    itemId: "A",
    companyId: "c1",
    filename: "a.txt",
    contentType: "text/plain",
    base64: btoa("hello"),
  };

  it("uploads the rebuilt file under the operation's id and marks the local file uploaded", async () => {
    h = harness({
      items: [item("A")],
      localFiles: [file],
      pending: [op("att_1", "A", { kind: "attachment", payload: { ...file } })],
    });
    const seen: string[] = [];
    h.service.upload = (itemId, blob, attachmentId) => {
      seen.push(`${itemId} ${attachmentId} ${blob.name} ${blob.type} ${blob.size}`);
      return {};
    };
    h.engine.start();
    await h.run(100);
    expect(seen).toEqual(["A att_1 a.txt text/plain 5"]);
    expect(h.store.get().pending).toEqual([]);
    expect(h.store.get().localFiles![0]!.uploaded).toBe(true);
  });

  it("a file that does not decode fails as incomplete, once", async () => {
    h = harness({
      items: [item("A")],
      pending: [op("att_1", "A", { kind: "attachment", payload: { ...file, base64: "%%%" } })],
    });
    h.engine.start();
    await h.run(5_000);
    expect(h.service.sent()).toEqual([]);
    expect(h.store.get().pending[0]!.error).toBe(
      "This saved action is incomplete. Please check the item and try again.",
    );
    expect(h.store.get().connectionStatus).toBe("online");
  });
});
