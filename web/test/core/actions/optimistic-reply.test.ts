import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reply } from "@orvanet/shared";
import { copy } from "../../../src/copy";
import { Store, type ReplyDraft, type State, type StoredFile } from "../../../src/core/state";
import { T0, context, memberState } from "../../support/fixtures";

const persist = vi.hoisted(() => ({
  save: vi.fn(async (_state: unknown, _cursor: number) => {}),
  assertAttachmentsFit: vi.fn((_state: unknown, _files: readonly { base64: string }[]) => {}),
}));
vi.mock("../../../src/core/persist", () => persist);

import { saveLocalReplies, stageReply } from "../../../src/core/actions/optimistic-reply";

const KEY = "c1:me:i1";
const fileA = { id: "att_A", filename: "a.pdf", contentType: "application/pdf", base64: "QUFB" };
const fileB = { id: "att_B", filename: "b.png", contentType: "image/png", base64: "QkJC" };

function draft(extra: Partial<ReplyDraft> = {}): ReplyDraft {
  return { itemId: "i1", companyId: "c1", personId: "me", body: "On it", files: [fileA, fileB], ...extra };
}

function setup(connected: boolean, extra: Partial<State> = {}) {
  const store = new Store(memberState(extra), { now: () => T0 });
  store.connected = connected;
  let notified = 0;
  store.subscribe(() => notified++);
  // The composer's callback: the reply rule applied through the store.
  const apply = () => {
    const item = store.get().items[0]!;
    const result = reply(item, store.get().replyDrafts?.[KEY]?.body ?? "", context("me", T0));
    if (!result.ok) return false;
    store.applyItem(
      result.item,
      result.events.map((e) => ({ ...e, data: { ...e.data, attachmentIds: ["att_A", "att_B"] } })),
    );
    return true;
  };
  return { store, apply, notified: () => notified };
}

beforeEach(() => {
  persist.save.mockReset().mockImplementation(async () => {});
  persist.assertAttachmentsFit.mockReset().mockImplementation(() => {});
});
afterEach(() => vi.useRealTimers());

describe("stageReply", () => {
  it("refuses files the record could not keep before anything is stored, counting only files not yet held", () => {
    const { store, apply } = setup(true, { localFiles: [{ ...fileA, itemId: "i1", companyId: "c1" }] });
    const before = store.get();
    persist.assertAttachmentsFit.mockImplementation(() => {
      throw new Error(copy.core.attachmentTooLarge);
    });
    expect(() => stageReply(store, KEY, draft(), apply)).toThrow(copy.core.attachmentTooLarge);
    expect(persist.assertAttachmentsFit.mock.calls[0]![1]).toEqual([fileB]);
    expect(store.get()).toBe(before);
  });

  it("uploads the files ahead of the reply, keeps their bytes once and empties the draft, in one publish", () => {
    const { store, apply, notified } = setup(true);
    expect(stageReply(store, KEY, draft(), apply)).toBe(true);
    const state = store.get();
    expect(state.pending.map((op) => `${op.kind}:${op.id}`)).toEqual([
      "attachment:att_A",
      "attachment:att_B",
      expect.stringMatching(/^reply:op_/),
    ]);
    expect(state.pending[0]!.payload).toEqual(fileA);
    expect(state.localFiles).toEqual([
      { ...fileA, itemId: "i1", companyId: "c1" },
      { ...fileB, itemId: "i1", companyId: "c1" },
    ]);
    // The reply keeps its draft for a retry, naming the files without carrying their bytes a third time.
    const kept = state.pending[2]!.payload?.draft as ReplyDraft;
    expect(kept.files).toEqual([
      { ...fileA, base64: "" },
      { ...fileB, base64: "" },
    ]);
    expect(state.events.at(-1)).toMatchObject({ kind: "reply", body: "On it" });
    expect(state.replyDrafts?.[KEY]).toMatchObject({ body: "", files: [], mentions: [], quote: null });
    expect(notified()).toBe(1);
    expect(persist.save).not.toHaveBeenCalled();
  });

  it("measures the record without this draft's own copy of the bytes, which staging turns into references", () => {
    const { store, apply } = setup(true);
    store.setReplyDraft(KEY, draft({ body: "keep me" }));
    stageReply(store, KEY, draft(), apply);
    const [measured] = persist.assertAttachmentsFit.mock.calls[0]!;
    expect((measured as State).replyDrafts?.[KEY]).toBeUndefined();
  });

  it("gives no second upload to a file already uploaded or already queued", () => {
    const uploaded: StoredFile = { ...fileA, itemId: "i1", companyId: "c1", uploaded: true, base64: "" };
    const queued = {
      id: "att_B",
      itemId: "i1",
      kind: "attachment" as const,
      at: "2026-03-02T09:00:00.000Z",
      payload: fileB,
    };
    const { store, apply } = setup(true, { localFiles: [uploaded], pending: [queued] });
    stageReply(store, KEY, draft(), apply);
    const state = store.get();
    expect(state.pending.map((op) => op.kind)).toEqual(["attachment", "reply"]);
    expect(state.localFiles).toEqual([uploaded, { ...fileB, itemId: "i1", companyId: "c1" }]);
  });

  it("gives a file without an id a fresh attachment id used everywhere", () => {
    const { store, apply } = setup(true);
    stageReply(store, KEY, draft({ files: [{ filename: "c.txt", contentType: "text/plain", base64: "Qw==" }] }), apply);
    const [upload, replyOp] = store.get().pending;
    expect(upload!.id).toMatch(/^att_/);
    expect(store.get().localFiles![0]!.id).toBe(upload!.id);
    expect((replyOp!.payload?.draft as ReplyDraft).files[0]!.id).toBe(upload!.id);
  });

  it("leaves the record exactly as it was when the callback refuses the reply", () => {
    const { store, apply } = setup(true);
    store.setReplyDraft(KEY, draft({ body: "   " }));
    const before = store.get();
    expect(stageReply(store, KEY, draft({ body: "   " }), apply)).toBe(false);
    expect(store.get()).toBe(before);
  });

  it("throws when the store refuses the draft, changing nothing", () => {
    const { store, apply } = setup(true);
    const before = store.get();
    expect(() => stageReply(store, "c1:sam:i1", draft({ personId: "sam" }), apply)).toThrow(copy.core.noAccess);
    expect(store.get()).toBe(before);
  });

  it("without a running engine keeps a local-only copy until the record is saved without it", async () => {
    vi.useFakeTimers();
    const { store, apply } = setup(false);
    stageReply(store, KEY, draft({ files: [] }), apply);
    const copyOp = store.get().pending[0]!;
    expect(copyOp).toMatchObject({
      kind: "reply",
      localOnly: true,
      personId: "me",
      companyId: "c1",
      payload: { body: "On it" },
    });
    expect(copyOp.localEventId).toBe(store.get().events.at(-1)!.id);
    await vi.runAllTimersAsync();
    expect(persist.save).toHaveBeenCalledTimes(1);
    const saved = persist.save.mock.calls[0]![0] as State;
    expect(saved.pending).toEqual([]);
    expect(saved.events.at(-1)!.id).toBe(copyOp.localEventId);
    expect(store.get().pending).toEqual([]);
  });
});

describe("saveLocalReplies", () => {
  it("marks the copies failed when the save fails, and saves once at a time", async () => {
    vi.useFakeTimers();
    const { store, apply } = setup(false);
    persist.save.mockRejectedValue(new Error("This device could not save your changes."));
    stageReply(store, KEY, draft({ files: [] }), apply);
    void saveLocalReplies(store); // already running: does nothing
    await vi.runAllTimersAsync();
    expect(persist.save).toHaveBeenCalledTimes(1);
    expect(store.get().pending[0]!.error).toBe(copy.core.replyNotSaved);

    persist.save.mockReset().mockImplementation(async () => {});
    const retry = saveLocalReplies(store); // the composer's Try again
    await vi.runAllTimersAsync();
    await retry;
    expect(store.get().pending).toEqual([]);
  });

  it("does nothing once the account changed", async () => {
    vi.useFakeTimers();
    const { store, apply } = setup(false);
    persist.save.mockImplementation(async () => {});
    stageReply(store, KEY, draft({ files: [] }), apply);
    store.set({ meId: "sam" });
    await vi.runAllTimersAsync();
    expect(persist.save).not.toHaveBeenCalled();
  });
});
