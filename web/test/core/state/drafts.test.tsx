import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Store, useDraftStore, useStore, type ComposerDraft, type ReplyDraft } from "../../../src/core/state";
import { item, memberState, person } from "../../support/fixtures";

const composer: ComposerDraft = { body: "Order paper", urgent: false, due: "auto", files: [] };
const reply = (extra: Partial<ReplyDraft> = {}): ReplyDraft => ({
  itemId: "i1",
  companyId: "c1",
  personId: "me",
  body: "Hi @Sam",
  files: [],
  ...extra,
});

function watched(store: Store) {
  const all = vi.fn();
  const drafts = vi.fn();
  store.subscribe(all);
  store.subscribeDrafts(drafts);
  return { all, drafts };
}

describe("composer drafts", () => {
  it.each([
    ["the person's key", "https://api.test:c1:me", true],
    ["the serverless key", "https://api.test:local:me", true],
    ["another person's key", "https://api.test:c1:sam", false],
    ["another company's key", "https://api.test:c2:me", false],
    ["a key that only contains the person", "https://api.test:c1:me:x", false],
  ])("storing under %s", (_name, key, allowed) => {
    const store = new Store(memberState());
    const before = store.get();
    if (allowed) {
      store.setComposerDraft(key, composer);
      expect(store.get().composerDrafts).toEqual({ [key]: composer });
    } else {
      expect(() => store.setComposerDraft(key, composer)).toThrow("This draft belongs to another account.");
      expect(store.get()).toBe(before);
    }
  });

  it("refuses a deactivated person but always allows clearing, whoever the key names", () => {
    const store = new Store(
      memberState({
        people: [person("me", { deactivatedAt: "2026-03-01T00:00:00.000Z" })],
        composerDrafts: { "o:c2:ada": composer },
      }),
    );
    expect(() => store.setComposerDraft("o:c1:me", composer)).toThrow("This draft belongs to another account.");
    store.setComposerDraft("o:c2:ada", null);
    expect(store.get().composerDrafts).toEqual({});
  });

  it("wakes only the draft listeners and patches the cached view", () => {
    const store = new Store(memberState());
    const view = store.visible();
    const { all, drafts } = watched(store);
    store.setComposerDraft("o:c1:me", composer);
    expect(all).not.toHaveBeenCalled();
    expect(drafts).toHaveBeenCalledTimes(1);
    const patched = store.visible();
    expect(patched.composerDrafts).toEqual({ "o:c1:me": composer });
    expect(patched.items).toBe(view.items);
  });
});

describe("reply drafts", () => {
  it.each<[string, string, Partial<ReplyDraft>]>([
    ["a key for another item", "c1:me:i2", {}],
    ["a key with the parts in another order", "me:c1:i1", {}],
    ["another person", "c1:sam:i1", { personId: "sam" }],
    ["another company", "c2:me:i1", { companyId: "c2" }],
    ["an item the store lacks", "c1:me:i9", { itemId: "i9" }],
  ])("refuses %s", (_name, key, extra) => {
    const store = new Store(memberState());
    expect(() => store.setReplyDraft(key, reply(extra))).toThrow("You no longer have access to this item.");
  });

  it("refuses an item the person may not read", () => {
    const store = new Store(
      memberState({ items: [item("i1", { visibility: "private", senderId: "sam", areaId: "other" })] }),
    );
    expect(() => store.setReplyDraft("c1:me:i1", reply())).toThrow("You no longer have access to this item.");
  });

  it("keeps intact mentions, carries them across an edit and keeps only a valid quote", () => {
    const store = new Store(memberState());
    const quote = { eventId: "e1", authorName: "Sam", text: "Paid?" };
    store.setReplyDraft(
      "c1:me:i1",
      reply({
        quote,
        mentions: [
          { personId: "sam", start: 3, end: 7, text: "@Sam" },
          { personId: "x", start: 0, end: 2, text: "Hi" },
        ],
      }),
    );
    expect(store.get().replyDrafts?.["c1:me:i1"]).toMatchObject({
      quote,
      mentions: [{ personId: "sam", start: 3, end: 7 }],
    });
    store.setReplyDraft("c1:me:i1", reply({ body: "Oh, hi @Sam" }));
    expect(store.get().replyDrafts?.["c1:me:i1"]).toMatchObject({
      quote,
      mentions: [{ personId: "sam", start: 7, end: 11, text: "@Sam" }],
    });
    store.setReplyDraft("c1:me:i1", reply({ body: "Oh, hi @Sam", quote: { eventId: "e1" } as never }));
    expect(store.get().replyDrafts?.["c1:me:i1"]?.quote).toBeNull();
  });
});

describe("batch", () => {
  it("tells listeners once when the outermost batch ends", () => {
    const store = new Store(memberState());
    const { all, drafts } = watched(store);
    const result = store.batch(() => {
      store.set({ cursor: 1 });
      store.batch(() => store.set({ cursor: 2 }));
      store.setComposerDraft("o:c1:me", composer);
      expect(all).not.toHaveBeenCalled();
      return "ok";
    });
    expect(result).toBe("ok");
    expect(all).toHaveBeenCalledTimes(1);
    expect(drafts).toHaveBeenCalledTimes(1);
    expect(store.get().cursor).toBe(2);
  });

  it("tells only the draft listeners when the batch changed only drafts", () => {
    const store = new Store(memberState());
    const { all, drafts } = watched(store);
    store.batch(() => store.setComposerDraft("o:c1:me", composer));
    expect(all).not.toHaveBeenCalled();
    expect(drafts).toHaveBeenCalledTimes(1);
  });

  it("puts the record back, tells listeners and passes the error on when the action throws", () => {
    const store = new Store(memberState());
    const before = store.get();
    const { all } = watched(store);
    expect(() =>
      store.batch(() => {
        store.set({ cursor: 7 });
        store.setComposerDraft("o:c1:me", composer);
        throw new Error("boom");
      }),
    ).toThrow("boom");
    expect(store.get()).toBe(before);
    expect(store.visible().cursor).toBe(0);
    expect(all).toHaveBeenCalledTimes(1);
  });

  it("lets an outer action survive an inner batch that threw", () => {
    const store = new Store(memberState());
    store.batch(() => {
      store.set({ cursor: 1 });
      try {
        store.batch(() => {
          store.set({ cursor: 2 });
          throw new Error("inner");
        });
      } catch {
        // the outer action goes on
      }
    });
    expect(store.get().cursor).toBe(1);
  });

  it("runs a nested pass when a listener changes the record again", () => {
    const store = new Store(memberState());
    const seen: number[] = [];
    store.subscribe(() => {
      seen.push(store.get().cursor);
      if (store.get().cursor === 1) store.set({ cursor: 2 });
    });
    store.set({ cursor: 1 });
    expect(seen).toEqual([1, 2]);
  });
});

describe("view hooks", () => {
  afterEach(() => vi.restoreAllMocks());

  it("re-render on changes; only the draft hook wakes for a draft", async () => {
    const store = new Store(memberState());
    const renders = { items: 0, drafts: 0 };
    function Items() {
      useStore(store, (s) => s.items);
      renders.items++;
      return null;
    }
    function Drafts() {
      const drafts = useDraftStore(store, (s) => s.composerDrafts);
      renders.drafts++;
      return <span>{drafts?.["o:c1:me"]?.body ?? ""}</span>;
    }
    const host = document.createElement("div");
    const root = createRoot(host);
    await act(async () =>
      root.render(
        <>
          <Items />
          <Drafts />
        </>,
      ),
    );
    const start = { ...renders };
    await act(async () => store.setComposerDraft("o:c1:me", composer));
    expect(renders.items).toBe(start.items);
    expect(host.textContent).toBe("Order paper");
    await act(async () => store.set({ items: [item("i1"), item("i2")] }));
    expect(renders.items).toBe(start.items + 1);
    await act(async () => root.unmount());
  });
});
