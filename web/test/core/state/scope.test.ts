import { describe, expect, it, vi } from "vitest";
import { Store, type PendingOp, type State } from "../../../src/core/state";
import { createPageStore } from "../../../src/core/caches/page-store";
import { avatarCacheGeneration, avatarImages } from "../../../src/core/caches/avatar-cache";
import { visibleView } from "../../../src/core/state/steps";
import { area, event, item, memberState, person } from "../../support/fixtures";

const AT = "2026-03-02T09:00:00.000Z";
const op = (id: string, itemId: string, extra: Partial<PendingOp> = {}): PendingOp => ({
  id,
  itemId,
  kind: "reply",
  at: AT,
  companyId: "c1",
  personId: "me",
  payload: { body: "my words" },
  ...extra,
});

function make(state: State) {
  const onAccessRemoved = vi.fn();
  return { store: new Store(state, { onAccessRemoved }), onAccessRemoved };
}

const collaborator = (grants: string[], extra = {}) =>
  person("me", { membershipKind: "collaborator", subjectAccessIds: grants, accessVersion: 1, ...extra });

// A collaborator's stored record as the scope leaves it: billing granted, i1 readable.
function collaboratorStore() {
  const env = make(
    memberState({
      people: [collaborator(["billing", "shipping"]), person("sam")],
      areas: [area("billing", { ownerIds: ["sam"] }), area("shipping", { ownerIds: ["sam"] })],
      items: [item("i1", { ownerId: "sam" }), item("i2", { ownerId: "sam", areaId: "shipping" })],
      events: [event("e1", "i1", { actorId: "sam" })],
    }),
  );
  env.store.set({ people: env.store.get().people }); // scope once, as after any pull
  env.store.set({ privacyCleanupPending: false });
  env.onAccessRemoved.mockClear();
  return env;
}

describe("privacy cleanup flag", () => {
  it.each<[string, (s: State) => Partial<State>, boolean]>([
    ["a member change carrying only items, even one that drops an item", () => ({ items: [] }), false],
    ["a pull that leaves a person out", (s) => ({ people: s.people.filter((p) => p.id !== "sam") }), true],
    ["a pull that leaves a subject out", () => ({ areas: [] }), true],
    [
      "a change of the person's access version",
      () => ({ people: [person("me", { accessVersion: 4 }), person("sam")] }),
      true,
    ],
    ["a pull that changes nothing", (s) => ({ people: s.people, areas: s.areas, meId: s.meId }), false],
  ])("%s", (_name, patch, raised) => {
    const { store } = make(memberState());
    store.set(patch(store.get()));
    expect(store.get().privacyCleanupPending === true).toBe(raised);
  });

  it("clears the avatar cache when a person was left out", () => {
    const { store, onAccessRemoved } = make(memberState());
    store.set({ people: [person("me")] });
    expect(onAccessRemoved).toHaveBeenCalledTimes(1);
  });

  it("the page's own store empties the avatar cache when a pull leaves a person out, and keeps it otherwise", () => {
    const store = createPageStore(memberState());
    avatarImages.set("sam-picture", { promise: Promise.resolve("data:image/png;base64,"), size: 44 });
    store.set({ items: [] });
    expect(avatarImages.size).toBe(1);
    const before = avatarCacheGeneration();
    store.set({ people: store.get().people.filter((p) => p.id !== "sam") });
    expect(avatarImages.size).toBe(0);
    expect(avatarCacheGeneration()).toBe(before + 1);
  });

  it("does not count a collaborator pull's fresh data, cut down by the scope, as removed", () => {
    const { store, onAccessRemoved } = collaboratorStore();
    const s = store.get();
    store.set({
      people: [
        ...s.people,
        person("bob", { email: "bob@example.com" }),
        { ...person("sam"), email: "sam@example.com" },
      ].filter((p, i, all) => all.findIndex((q) => q.id === p.id) === i),
      areas: s.areas,
      items: s.items,
      events: [
        ...s.events,
        event("e2", "i1", { actorId: "sam", kind: "closed", body: "Paid", data: { operationId: "op_x" } }),
      ],
    });
    expect(store.get().events.at(-1)).toMatchObject({ body: null, data: {} });
    expect(store.get().people.map((p) => p.id)).toEqual(["me", "sam"]);
    expect(store.get().privacyCleanupPending).toBe(false);
    expect(onAccessRemoved).not.toHaveBeenCalled();
  });

  it("counts a collaborator's lost subject as removed", () => {
    const { store, onAccessRemoved } = collaboratorStore();
    store.set({ people: [collaborator(["billing"], { accessVersion: 1 }), person("sam")] });
    expect(store.get().areas.map((a) => a.id)).toEqual(["billing"]);
    expect(store.get().items.map((i) => i.id)).toEqual(["i1"]);
    expect(store.get().privacyCleanupPending).toBe(true);
    expect(onAccessRemoved).toHaveBeenCalled();
  });
});

describe("pruning", () => {
  it("keeps a collaborator's own unsent reply as failed when its item leaves the scope", () => {
    const { store } = collaboratorStore();
    store.set({ pending: [op("op1", "i1"), op("op2", "i1", { personId: "sam" })] });
    store.set({ people: [collaborator([], { accessVersion: 2 }), person("sam")] });
    const state = store.get();
    expect(state.items).toEqual([]);
    expect(state.pending).toEqual([
      {
        id: "op1",
        itemId: "i1",
        kind: "reply",
        at: AT,
        companyId: "c1",
        personId: "me",
        payload: { body: "my words" },
        error: "You no longer have access to this item.",
      },
    ]);
    expect(store.visible().pending.map((o) => o.id)).toEqual(["op1"]);
  });

  it("keeps a member's own work but drops personal arrangements on an item that turned private", () => {
    const { store } = make(
      memberState({
        pending: [op("op1", "i1", { kind: "done" }), op("op2", "i1", { kind: "set_pin", payload: { pinned: true } })],
      }),
    );
    store.set({
      items: [item("i1", { visibility: "private", areaId: "billing" })],
      areas: [area("billing", { ownerIds: ["sam"] })],
    });
    expect(store.get().pending.map((o) => [o.id, o.error])).toEqual([
      ["op1", "You no longer have access to this item."],
    ]);
  });

  it("drops a manual order that names an unreadable item", () => {
    const { store } = make(
      memberState({
        items: [item("i1"), item("i2", { visibility: "private", senderId: "sam", areaId: "secret" })],
        pending: [
          op("op1", "i1", { kind: "set_order", payload: { itemIds: ["i1", "i2"] } }),
          op("op2", "i1", { kind: "set_order", payload: { itemIds: ["i1"] } }),
        ],
      }),
    );
    store.set({ areas: store.get().areas });
    expect(store.get().pending.map((o) => o.id)).toEqual(["op2"]);
  });

  it("prunes per-account lists of the current account only", () => {
    const { store } = make(
      memberState({
        items: [item("i1"), item("i2", { visibility: "private", senderId: "sam", areaId: "secret" })],
        events: [event("e1", "i1"), event("e2", "i2")],
        hiddenItemIds: { "c1:me": ["i1", "i2"], "c1:sam": ["i2"] },
        mentionReadIds: { "c1:me": ["e1", "e2"] },
        reactions: [
          { replyEventId: "e1", personId: "me", emoji: "👍" },
          { replyEventId: "e2", personId: "me", emoji: "👍" },
        ],
        notifications: [{ id: "n", itemId: "i2", at: AT }],
      }),
    );
    store.set({ areas: store.get().areas });
    const s = store.get();
    expect(s.items.map((i) => i.id)).toEqual(["i1"]);
    expect(s.hiddenItemIds).toEqual({ "c1:me": ["i1"], "c1:sam": ["i2"] });
    expect(s.mentionReadIds).toEqual({ "c1:me": ["e1"] });
    expect(s.reactions?.map((r) => r.replyEventId)).toEqual(["e1"]);
    expect(s.notifications).toEqual([]);
    expect(s.privacyCleanupPending).toBe(true);
  });

  it.each([
    ["lists people but not the current person", [person("sam")], []],
    ["lists no people yet", [], ["i1"]],
  ])("a record that %s", (_name, people, items) => {
    const { store } = make(memberState({ pending: [op("op1", "i1", { kind: "claim", payload: {} })] }));
    store.set({ people });
    expect(store.get().items.map((i) => i.id)).toEqual(items);
    expect(store.get().pending.map((o) => o.error ?? "sendable")).toEqual([
      items.length ? "sendable" : "You no longer have access to this item.",
    ]);
  });

  it("ends the undo record when its item becomes unreadable", () => {
    const { store } = make(memberState());
    store.set({
      undo: { label: "Done.", itemId: "i1", restore: item("i1"), expiresAt: Date.now() + 5000, eventIds: [] },
    });
    store.set({ items: [item("i1", { visibility: "private", areaId: "secret" })], areas: store.get().areas });
    expect(store.get().undo).toBeNull();
  });
});

describe("reply receipts and agent runs", () => {
  const delivery = (account: string) => ({
    account,
    confirmedIds: ["e1", "e2"],
    receivedIds: [],
    readIds: ["e2"],
    readRequests: [],
    receipts: [{ replyEventId: "e2", deliveredAt: null, readAt: null }],
  });

  it("drops another account's receipts and unreadable ids of this account's", () => {
    const events = [event("e1", "i1"), event("e2", "i2")];
    const items = [item("i1"), item("i2", { visibility: "private", senderId: "sam", areaId: "secret" })];
    const other = make(memberState({ replyDelivery: delivery("c1:sam") }));
    other.store.set({ items: [item("i1")] });
    expect(other.store.get().replyDelivery).toBeUndefined();
    const own = make(memberState({ replyDelivery: delivery("c1:me"), items, events }));
    own.store.set({ events });
    expect(own.store.get().replyDelivery).toMatchObject({ confirmedIds: ["e1"], readIds: [], receipts: [] });
  });

  it("keeps agent runs on readable public items of this account only", () => {
    const items = [item("i1"), item("i2", { visibility: "private", senderId: "me" })];
    const { store } = make(memberState({ items }));
    store.set({
      agentRuns: { account: "c1:me", runs: [{ itemId: "i1", step: 1 }, { itemId: "i2" }, { itemId: "i9" }] },
    });
    expect(store.get().agentRuns?.runs).toEqual([{ itemId: "i1", step: 1 }]);
    store.set({ agentRuns: { account: "c2:me", runs: [{ itemId: "i1" }] } });
    expect(store.get().agentRuns).toBeUndefined();
  });
});

describe("visible view", () => {
  it("is the record itself when nothing is hidden, computed once per record", () => {
    const { store } = make(memberState());
    expect(store.visible()).toBe(store.get());
    expect(store.visible()).toBe(store.visible());
  });

  it("hides unreadable items with their events, files, operations and reactions", () => {
    const { store } = make(
      memberState({
        items: [item("i1"), item("i2", { visibility: "private", senderId: "sam", areaId: "secret" })],
        events: [event("e1", "i1"), event("e2", "i2")],
        pending: [op("op2", "i2")],
        localFiles: [
          { id: "att_1", itemId: "i2", companyId: "c1", filename: "a.txt", contentType: "text/plain", base64: "" },
        ],
        reactions: [{ replyEventId: "e2", personId: "me", emoji: "👍" }],
      }),
    );
    const view = store.visible();
    expect(view.items.map((i) => i.id)).toEqual(["i1"]);
    expect([view.events.length, view.pending.length, view.localFiles?.length, view.reactions?.length]).toEqual([
      1, 0, 0, 0,
    ]);
    expect(store.get().items).toHaveLength(2);
    expect(store.person("sam")?.id).toBe("sam");
    expect(store.area(null)).toBeUndefined();
  });
});

describe("a collaborator's record from change to change", () => {
  // Each change after the one before, on a store whose view and readable index already exist.
  const steps: [string, (store: Store) => void, { items: string[]; events: string[] }][] = [
    [
      "an action on a readable item",
      (st) =>
        st.applyItem({ ...st.get().items[0]!, state: "done" }, [event("e2", "i1", { actorId: "me", kind: "closed" })]),
      { items: ["i1", "i2"], events: ["e1", "e2"] },
    ],
    [
      "a reply draft",
      (st) => st.setReplyDraft("c1:me:i2", { itemId: "i2", companyId: "c1", personId: "me", body: "Soon", files: [] }),
      { items: ["i1", "i2"], events: ["e1", "e2"] },
    ],
    [
      "a change nothing scoped reads",
      (st) => st.set({ connectionStatus: "offline" }),
      { items: ["i1", "i2"], events: ["e1", "e2"] },
    ],
    [
      "an action that moves an item out of the granted subjects",
      (st) =>
        st.applyItem({ ...st.get().items[0]!, areaId: "legal" }, [
          event("e3", "i1", { actorId: "me", kind: "reassigned" }),
        ]),
      { items: ["i2"], events: [] },
    ],
    [
      "a pull that takes a subject's grant away",
      (st) => st.set({ people: [collaborator(["billing"], { accessVersion: 2 }), person("sam")] }),
      { items: [], events: [] },
    ],
  ];

  it("keeps and shows exactly what a scope from scratch keeps and shows", () => {
    const { store } = collaboratorStore();
    store.subscribe(() => void store.visible());
    store.set({ areas: [...store.get().areas, area("legal", { ownerIds: ["sam"] })] });
    for (const [name, change, kept] of steps) {
      change(store);
      const state = store.get();
      expect({ name, items: state.items.map((i) => i.id), events: state.events.map((e) => e.id) }).toEqual({
        name,
        ...kept,
      });
      expect(store.visible(), name).toEqual(visibleView(state));
    }
    // The lost item took its draft and raised the cleanup.
    expect(store.get().replyDrafts ?? {}).toEqual({});
    expect(store.get().privacyCleanupPending).toBe(true);
  });

  // An item action is scoped from what it changed where it can be; these are the changes that still cut the
  // record, each against a store that scopes the whole record every time.
  it.each<[string, (st: Store) => void, (s: State) => unknown, unknown]>([
    [
      "an owner change that leaves a person named nowhere",
      (st) =>
        st.applyItem({ ...st.get().items[0]!, ownerId: "sam" }, [
          event("e2", "i1", { actorId: "me", kind: "claimed" }),
        ]),
      (s) => s.people.map((p) => p.id),
      ["me", "sam"],
    ],
    [
      "a new event with data the scope strips",
      (st) =>
        st.applyItem({ ...st.get().items[0]!, state: "done" }, [
          event("e2", "i1", { actorId: "me", kind: "closed", body: "Paid", data: { withdrawn: true } }),
        ]),
      (s) => s.events.map((e) => [e.id, e.body, e.data]),
      [
        ["e1", "hello", {}],
        ["e2", null, {}],
      ],
    ],
    [
      "an action that turns an item private to someone else",
      (st) =>
        st.applyItem({ ...st.get().items[0]!, visibility: "private", senderId: "sam", ownerId: "sam" }, [
          event("e2", "i1", { actorId: "sam" }),
        ]),
      (s) => [s.items.map((i) => i.id), s.events.map((e) => e.id)],
      [["i2"], []],
    ],
    [
      "a reply on a readable item",
      (st) =>
        st.applyItem({ ...st.get().items[1]!, version: 2 }, [
          event("e2", "i2", { actorId: "me", kind: "reply", body: "On it" }),
        ]),
      (s) => s.events.map((e) => [e.id, e.body]),
      [
        ["e1", "hello"],
        ["e2", "On it"],
      ],
    ],
  ])("cuts what a whole scope cuts after %s", (_name, change, read, expected) => {
    const state = memberState({
      people: [collaborator(["billing"]), person("sam"), person("kim")],
      areas: [area("billing", { ownerIds: ["sam"] })],
      items: [item("i1", { ownerId: "kim" }), item("i2", { ownerId: "sam" })],
      events: [event("e1", "i1", { actorId: "sam" })],
    });
    const stores = [new Store(state), new Store(state, { unindexed: true })];
    for (const st of stores) {
      st.set({ people: st.get().people }); // scope once, as after any pull
      change(st);
    }
    expect(read(stores[0]!.get())).toEqual(expected);
    expect(stores[0]!.get()).toEqual(stores[1]!.get());
  });

  it("scopes the view of a record no change has scoped yet", () => {
    const { store } = make(
      memberState({
        people: [collaborator(["billing"]), person("sam", { email: "sam@example.com" })],
        areas: [area("billing", { ownerIds: ["sam"] }), area("legal", { ownerIds: ["sam"] })],
        items: [item("i1", { ownerId: "sam" }), item("i2", { ownerId: "sam", areaId: "legal" })],
        events: [
          event("e1", "i1", { actorId: "sam", kind: "closed", body: "Paid", data: { operationId: "op_x" } }),
          event("e2", "i2"),
        ],
      }),
    );
    const view = store.visible();
    expect(view.items.map((i) => i.id)).toEqual(["i1"]);
    expect(view.events).toMatchObject([{ id: "e1", body: null, data: {} }]);
    expect(view.people.find((p) => p.id === "sam")?.email).toBe("");
    // Its first change, even one the scope never reads, scopes the record itself.
    store.set({ connectionStatus: "offline" });
    expect(store.get().items.map((i) => i.id)).toEqual(["i1"]);
    expect(store.get().events).toMatchObject([{ id: "e1", body: null, data: {} }]);
  });
});
