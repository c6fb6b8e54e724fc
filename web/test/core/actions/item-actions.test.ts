import type { Item } from "@orvanet/shared";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { createItemActions, explicitDue, type ItemActionsDeps } from "../../../src/core/actions";
import { Store, type PendingOp, type State } from "../../../src/core/state";
import { area, item, iso, memberState, person, T0 } from "../../support/fixtures";

const NOW = iso(T0); // Monday 2026-03-02 09:00 UTC
let counter = 0;
const newId = (prefix: string) => `${prefix}_${String(++counter).padStart(26, "0")}`;

interface Harness {
  store: Store;
  actions: ReturnType<typeof createItemActions>;
  saves: { resolve: () => void; reject: (e: Error) => void }[];
  notices: string[];
  deps: ItemActionsDeps;
}

function harness(state: Partial<State> = {}, extra: Partial<ItemActionsDeps> = {}): Harness {
  const store = new Store(memberState(state), { now: () => Date.parse(NOW) });
  store.connected = true;
  const saves: Harness["saves"] = [];
  const notices: string[] = [];
  const deps: ItemActionsDeps = {
    store,
    session: { companyId: "c1", personId: "me" },
    apiOrigin: "http://localhost:8080",
    now: () => NOW,
    newId,
    saveRecord: () => new Promise<void>((resolve, reject) => saves.push({ resolve, reject })),
    saveDraftSoon: () => Promise.resolve(),
    assertAttachmentsFit: (_state, files) => {
      if (files.reduce((n, f) => n + f.base64.length, 0) > 100) throw new Error("too large");
    },
    notice: (text) => notices.push(text),
    ...extra,
  };
  return { store, actions: createItemActions(deps), saves, notices, deps };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const ops = (store: Store, kind?: string): PendingOp[] => store.get().pending.filter((op) => !kind || op.kind === kind);

beforeEach(() => {
  counter = 0;
});
afterEach(() => {
  vi.useRealTimers();
});

describe("explicit due instants", () => {
  it.each([
    // 17:00 local on the chosen day, also the day before a clock change
    ["on:2026-10-03", "2026-10-01T00:00:00.000Z", "Australia/Sydney", "2026-10-03T07:00:00.000Z"],
    ["on:2026-10-04", "2026-10-01T00:00:00.000Z", "Australia/Sydney", "2026-10-04T06:00:00.000Z"],
    ["on:2026-03-28", "2026-03-01T00:00:00.000Z", "Europe/Stockholm", "2026-03-28T16:00:00.000Z"],
    ["on:2026-03-29", "2026-03-01T00:00:00.000Z", "Europe/Stockholm", "2026-03-29T15:00:00.000Z"],
    ["today", NOW, "Europe/Stockholm", "2026-03-02T16:00:00.000Z"],
    ["tomorrow", NOW, "Europe/Stockholm", "2026-03-03T16:00:00.000Z"],
    ["week", NOW, "Europe/Stockholm", "2026-03-06T16:00:00.000Z"],
    ["nextweek", NOW, "Europe/Stockholm", "2026-03-13T16:00:00.000Z"],
    // a Saturday: this week's Friday is the coming one
    ["week", "2026-03-07T10:00:00.000Z", "Europe/Stockholm", "2026-03-13T16:00:00.000Z"],
    ["auto", NOW, "Europe/Stockholm", null],
    ["on:2026-02-30", NOW, "Europe/Stockholm", null],
    ["soon", NOW, "Europe/Stockholm", null],
  ])("%s from %s in %s is %s", (choice, now, tz, expected) => {
    expect(explicitDue(choice, now, tz)).toBe(expected);
  });
});

describe("create", () => {
  it("holds the new item with its created event and a pending create", () => {
    const { store, actions } = harness({ timezone: "Australia/Sydney" });
    const outcome = actions.create("Fix the projector in room 4", true, null, "on:2026-10-03", undefined, "private");
    expect(outcome).toEqual({ kind: "accepted", arrivesAt: null, itemId: "i_" + "1".padStart(26, "0") });
    const made = store.get().items.find((i) => i.id === outcome.itemId)!;
    expect(made).toMatchObject({
      companyId: "c1",
      visibility: "private",
      senderId: "me",
      ownerId: null,
      areaId: null,
      eligibleOwnerIds: [],
      state: "needs_routing",
      dueAt: "2026-10-03T07:00:00.000Z",
      dueIsInferred: false,
      urgent: true,
      deliverAt: NOW,
      deliveredAt: NOW,
      version: 1,
      createdAt: NOW,
    });
    expect(made.routingId).toMatch(/^r_/);
    const events = store.get().events.filter((e) => e.itemId === made.id);
    // Nothing here fits the one subject, so no line claims a match.
    expect(events.map((e) => [e.kind, e.actorId, e.data])).toEqual([["created", "me", {}]]);
    expect(ops(store)).toEqual([
      {
        id: expect.stringMatching(/^op_/),
        itemId: made.id,
        kind: "create",
        at: NOW,
        companyId: "c1",
        personId: "me",
        payload: {
          visibility: "private",
          body: "Fix the projector in room 4",
          urgent: true,
          clarifyingAreaId: null,
          dueAt: "2026-10-03T07:00:00.000Z",
        },
      },
    ]);
  });

  it("infers the date for auto and leaves it out of the payload", () => {
    const { store, actions } = harness();
    const { itemId } = actions.create("Could you book a room?", false);
    const made = store.get().items.find((i) => i.id === itemId)!;
    expect(made.dueIsInferred).toBe(true);
    expect(made.type).toBe("request");
    expect(made.dueAt).toBe("2026-03-05T16:00:00.000Z"); // three working days, 17:00 Stockholm
    expect(ops(store, "create")[0]!.payload).not.toHaveProperty("dueAt");
  });

  it.each([
    ["the subject the text fits", "Please pay the March invoice", null, "billing"],
    ["a chosen subject, with confidence 1", "Anything", "billing", "billing"],
    ["no subject when nothing fits", "zzz qqq", null, null],
  ])("records as the subject guessed here %s, named by the created event", (_label, body, chosen, guessed) => {
    const { store, actions } = harness({
      areas: [area("billing", { name: "Billing", aliases: ["invoice"], ownerId: "sam" }), area("travel")],
    });
    actions.create(body, false, chosen);
    const [created, ...rest] = store.get().events;
    if (guessed === null) {
      expect(rest).toEqual([]);
      expect(created!.data).toEqual({});
      return;
    }
    expect(rest.map((e) => [e.kind, e.actorId, e.body, e.data.areaId])).toEqual([
      ["routed", null, "SAM owns Billing.", guessed],
    ]);
    expect(created!.data).toEqual({ routingGuessId: rest[0]!.id });
    if (chosen !== null) expect(rest[0]!.data.confidence).toBe(1);
  });

  it.each([
    ["archived", { archivedAt: NOW, ownerId: "sam" }],
    ["owned by someone who left", { ownerId: "gone" }],
  ])("refuses a chosen subject that is %s and stores nothing", (_label, fields) => {
    const { store, actions } = harness({
      people: [person("me"), person("sam"), person("gone", { deactivatedAt: NOW })],
      areas: [area("billing", fields)],
    });
    expect(() => actions.create("Anything", false, "billing")).toThrow(copy.shell.subjectGoneChoose);
    expect(store.get().items).toHaveLength(1);
    expect(ops(store)).toEqual([]);
  });

  it("refuses a due day that has already passed, as a changed date would be", () => {
    const { store, actions } = harness();
    expect(() => actions.create("Anything", false, null, "on:2026-03-01")).toThrow(copy.box.dueInPast);
    // 17:00 today has passed at 18:00 local
    const late = harness({}, { now: () => "2026-03-02T17:30:00.000Z" });
    expect(() => late.actions.create("Anything", false, null, "today")).toThrow(copy.box.dueInPast);
    expect(store.get().items).toHaveLength(1);
  });
});

describe("the Box submit", () => {
  it("answers saving at once and settles once the record is saved", async () => {
    const journeys: string[] = [];
    const { store, actions, saves } = harness(
      { composerDrafts: { "http://localhost:8080:c1:me": { body: "x", urgent: false, due: "auto", files: [] } } },
      {
        startJourney: (itemId) => journeys.push(itemId),
      },
    );
    const submission = actions.onSubmit("Order more paper", false, [], "auto", "public");
    const itemId = submission.accepted.itemId!;
    expect(submission.accepted).toEqual({ kind: "saving", itemId });
    expect(actions.submittedItemId()).toBe(itemId);
    expect(store.get().composerDrafts).toEqual({});
    expect(saves).toHaveLength(1);
    expect(journeys).toEqual([]);
    saves[0]!.resolve();
    await expect(submission.settled).resolves.toEqual({ kind: "accepted", arrivesAt: null, itemId });
    await settle();
    expect(journeys).toEqual([itemId]);
  });

  it("keeps the item and its operations when the save fails", async () => {
    const journeys: string[] = [];
    const { store, actions, saves } = harness({}, { startJourney: (itemId) => journeys.push(itemId) });
    const submission = actions.onSubmit("Order more paper", false, [], "auto", "public");
    saves[0]!.reject(new Error("disk full"));
    await expect(submission.settled).rejects.toThrow("disk full");
    await settle();
    expect(store.get().items.some((i) => i.id === submission.accepted.itemId)).toBe(true);
    expect(ops(store, "create")).toHaveLength(1);
    expect(journeys).toEqual([]);
  });

  it("attaches files after the create, each upload named by its file id", () => {
    const { store, actions } = harness();
    const files = [
      { id: "att_kept", filename: "a.txt", contentType: "text/plain", base64: "YQ==" },
      { filename: "b.txt", contentType: "text/plain", base64: "Yg==" },
    ];
    const { accepted } = actions.onSubmit("See files", false, files, "auto", "public");
    expect(ops(store).map((op) => [op.kind, op.id])).toEqual([
      ["create", expect.stringMatching(/^op_/)],
      ["attachment", "att_kept"],
      ["attachment", expect.stringMatching(/^att_/)],
    ]);
    const stored = store.get().localFiles!;
    expect(stored.map((f) => [f.id, f.itemId, f.companyId])).toEqual([
      ["att_kept", accepted.itemId, "c1"],
      [ops(store)[2]!.id, accepted.itemId, "c1"],
    ]);
    expect(ops(store)[1]!.payload).toEqual({ ...stored[0] });
  });

  it("refuses files that would not fit before anything is stored", () => {
    const { store, actions, saves } = harness();
    const big = { filename: "big.bin", contentType: "application/octet-stream", base64: "A".repeat(200) };
    expect(() => actions.onSubmit("Big file", false, [big], "auto", "public")).toThrow("too large");
    expect(store.get().items).toHaveLength(1);
    expect(ops(store)).toEqual([]);
    expect(store.get().localFiles).toBeUndefined();
    expect(saves).toHaveLength(0);
  });

  it.each([
    ["one of the examples", "  Book the offsite venue ", true],
    ["its own text", "Something else", false],
  ])("records the first request with %s", (_label, body, example) => {
    const funnel: unknown[] = [];
    const remembered: string[] = [];
    const { actions } = harness(
      {},
      {
        firstRequest: () => true,
        firstExamples: () => ["Book the offsite venue"],
        rememberFirstJourney: (id) => remembered.push(id),
        trackFunnel: (step, detail) => funnel.push([step, detail]),
      },
    );
    const { accepted } = actions.onSubmit(body, false, [], "auto", "public");
    expect(funnel).toEqual([["first_request_sent", { example }]]);
    expect(remembered).toEqual([accepted.itemId]);
  });

  it("refuses the answer path", async () => {
    const { actions } = harness();
    await expect(actions.onAnswer("billing")).rejects.toThrow(copy.shell.draftGone);
  });
});

describe("drafts", () => {
  const key = "http://localhost:8080:c1:me";

  it("refuses a file that would not fit before the draft is stored", () => {
    const { store, actions } = harness();
    const draft = {
      body: "hi",
      urgent: false,
      due: "auto" as const,
      files: [{ filename: "f", contentType: "x", base64: "A".repeat(200) }],
    };
    expect(() => actions.saveDraft(draft)).toThrow("too large");
    expect(store.get().composerDrafts).toBeUndefined();
  });

  it("counts only bytes the stored draft does not hold yet", async () => {
    const file = { filename: "f", contentType: "x", base64: "A".repeat(80) };
    const { store, actions } = harness({
      composerDrafts: { [key]: { body: "", urgent: false, due: "auto", files: [file] } },
    });
    await actions.saveDraft({ body: "more text", urgent: false, due: "auto", files: [file] });
    expect(store.get().composerDrafts?.[key]?.body).toBe("more text");
  });

  it("appends a prepared text after an empty line and opens the Box", () => {
    const opened: number[] = [];
    const { store, actions } = harness(
      { composerDrafts: { [key]: { body: "First", urgent: true, due: "today", files: [], visibility: "private" } } },
      { openBox: () => opened.push(1) },
    );
    actions.prepareWorkDraft("Second");
    expect(store.get().composerDrafts?.[key]).toEqual({
      body: "First\n\nSecond",
      urgent: true,
      due: "today",
      files: [],
      visibility: "private",
    });
    expect(opened).toEqual([1]);
  });
});

describe("claiming", () => {
  const shared = (extra: Partial<Item> = {}) =>
    item("i1", { ownerId: null, senderId: "sam", eligibleOwnerIds: ["me", "sam"], version: 4, ...extra });

  it("sends one claim for two quick claims, keeping the version the store knows", () => {
    const { store, actions } = harness({ items: [shared()] });
    actions.claimItem(shared());
    actions.claimItem(shared());
    expect(ops(store, "claim")).toHaveLength(1);
    const op = ops(store, "claim")[0]!;
    expect(op.claimBase).toEqual(shared());
    expect(op.payload).toEqual({});
    expect(store.get().items[0]).toMatchObject({ ownerId: "me", claimedAt: NOW, version: 4 });
  });

  it("claims again after a refusal with the same operation", () => {
    const { store, actions } = harness({ items: [shared({ version: 5 })] });
    store.set({
      pending: [
        {
          id: "op_claim",
          itemId: "i1",
          kind: "claim",
          at: NOW,
          payload: {},
          error: "Someone else is responsible for this.",
          claimBase: shared(),
        },
      ],
    });
    actions.claimItem(shared());
    const op = ops(store, "claim");
    expect(op).toHaveLength(1);
    expect(op[0]).not.toHaveProperty("error");
    expect(op[0]!.id).toBe("op_claim");
    expect(op[0]!.claimBase).toEqual(shared({ version: 5 }));
    expect(store.get().items[0]).toMatchObject({ ownerId: "me", version: 5 });
  });

  it.each([
    ["owned by someone", { ownerId: "sam" }],
    ["not offered to me", { eligibleOwnerIds: ["sam"] }],
  ])("does nothing for an item %s", (_label, fields) => {
    const { store, actions } = harness({ items: [shared(fields)] });
    actions.claimItem(shared(fields));
    expect(ops(store)).toEqual([]);
  });
});

describe("not mine", () => {
  const people = [person("me"), person("sam"), person("ann"), person("bob"), person("gone", { deactivatedAt: NOW })];
  const areas = [
    area("billing", { ownerId: "me", ownerIds: ["me"] }),
    area("two", { name: "Two", ownerId: "ann", ownerIds: ["ann", "bob", "me"] }),
    area("one", { name: "One", ownerId: "ann", ownerIds: ["ann", "gone"] }),
    area("mine", { name: "Mine", ownerId: "me", ownerIds: ["me"] }),
  ];

  it.each([
    // subject, owner after, eligible after, state after, payload areaId and owner, what the undo bar says
    ["two", null, ["ann", "bob"], "open", "two", null, "Sent to Two."],
    ["one", "ann", ["ann"], "open", "one", "ann", "Sent to ANN."],
    ["mine", null, [], "needs_routing", "mine", null, "Sent to Mine."],
    [null, null, [], "needs_routing", null, null, "Sent back unassigned."],
  ])(
    "to %s: owner %s, eligible %j, and the same in what is sent",
    (subject, owner, eligible, state, sentArea, sentOwner, label) => {
      const { store, actions } = harness({ people, areas });
      actions.notMine(item("i1"), subject);
      const next = store.get().items[0]!;
      expect([next.ownerId, next.eligibleOwnerIds, next.state]).toEqual([owner, eligible, state]);
      if (subject) expect(next.areaId).toBe(subject);
      const op = ops(store, "reassign")[0]!;
      expect(op.payload).toMatchObject({ areaId: sentArea, toOwnerId: sentOwner });
      expect(op.readyAt).toBe(Date.parse(NOW) + 5000);
      expect(store.get().undo?.label).toBe(label);
    },
  );

  it("stays undoable when the subject is moved afterwards", () => {
    const { store, actions } = harness({ people, areas });
    actions.notMine(item("i1"), "two");
    actions.moveItemSubject(item("i1"), "one");
    actions.moveItemSubject(item("i1"), "mine");
    expect(ops(store, "reassign").map((op) => op.payload?.areaId)).toEqual(["two", "mine"]);
    store.undo();
    expect(ops(store, "reassign").map((op) => op.payload)).toEqual([{ areaId: "mine" }]);
    expect(store.get().items[0]).toEqual(item("i1"));
  });
});

describe("subject choices for held work", () => {
  const held = item("i9", { senderId: "me", ownerId: null, state: "needs_routing", areaId: null });
  const create: PendingOp = {
    id: "op_c",
    itemId: "i9",
    kind: "create",
    at: NOW,
    payload: { body: "x", clarifyingAreaId: null },
    error: "late",
  };

  it("asks for the subject right after a create the service has not questioned", async () => {
    const h = harness({ items: [held], pending: [create] });
    const done = h.actions.chooseItemSubject(held, "billing");
    expect(h.store.get().pending).toEqual(
      [{ ...create, error: undefined, routeAfterCreate: "billing" }].map(({ error: _e, ...op }) => op),
    );
    h.saves[0]!.resolve();
    await done;
  });

  it("answers the service's question inside the create", () => {
    const asked = {
      ...create,
      clarification: { question: "Which?", options: [{ label: "Billing", areaId: "billing" }] },
    };
    const h = harness({ items: [held], pending: [asked] });
    void h.actions.chooseItemSubject(held, "billing");
    const op = h.store.get().pending[0]!;
    expect(op.payload?.clarifyingAreaId).toBe("billing");
    expect(op).not.toHaveProperty("clarification");
    expect(op).not.toHaveProperty("error");
  });

  it("replaces the payload of its one reassign on a second choice", () => {
    const h = harness({ items: [held], areas: [area("billing"), area("hr")] });
    void h.actions.chooseItemSubject(held, "billing");
    void h.actions.chooseItemSubject(held, "hr", true);
    expect(ops(h.store)).toMatchObject([{ kind: "reassign", payload: { areaId: "hr", suggested: true } }]);
  });

  it.each([
    [
      "somebody else's item",
      item("i9", { senderId: "sam", state: "needs_routing" }),
      "billing",
      copy.shell.senderOnlyChoose,
    ],
    ["routed work", item("i9", { senderId: "me", state: "open" }), "billing", copy.shell.senderOnlyChoose],
    ["an archived subject", held, "old", copy.shell.subjectGone],
  ])("refuses %s", async (_label, target, subject, text) => {
    const h = harness({ items: [target], areas: [area("billing"), area("old", { archivedAt: NOW })] });
    await expect(h.actions.chooseItemSubject(target, subject)).rejects.toThrow(text);
    expect(ops(h.store)).toEqual([]);
  });
});

describe("hiding on this device", () => {
  it("puts back only this item when the save fails", async () => {
    const { store, actions, saves, notices } = harness({ items: [item("i1"), item("i2")] });
    const first = actions.setDesignHidden("i1", true);
    const second = actions.setDesignHidden("i2", true);
    saves[0]!.reject(new Error("disk"));
    saves[1]!.resolve();
    await Promise.all([first, second]);
    expect(store.get().hiddenItemIds).toEqual({ "c1:me": ["i2"] });
    expect(notices).toEqual([copy.shell.hidePrefFailed, copy.shell.hiddenOnDevice]);
  });

  it("restores a hidden item and says so", async () => {
    const { store, actions, saves, notices } = harness({ hiddenItemIds: { "c1:me": ["i1", "i2"] } });
    const done = actions.setDesignHidden("i1", false);
    saves[0]!.resolve();
    await done;
    expect(store.get().hiddenItemIds).toEqual({ "c1:me": ["i2"] });
    expect(notices).toEqual([copy.shell.conversationRestored]);
  });
});

describe("reroute", () => {
  const people = [person("me"), person("sam"), person("gone", { deactivatedAt: NOW })];
  const billing = area("billing", { name: "Billing invoices", ownerId: "sam", ownerIds: ["sam"] });
  const text = item("i1", { body: "The billing invoices are wrong" });

  it("offers the best subject's owner", () => {
    const { actions } = harness({ people, areas: [billing] });
    expect(actions.reroute(text, "me")).toEqual({
      ownerId: "sam",
      areaId: "billing",
      why: expect.stringContaining("Billing invoices"),
    });
  });

  it.each([
    ["the person left out", [billing], "sam"],
    ["an owner who left", [{ ...billing, ownerId: "gone", ownerIds: ["gone"] }], "me"],
    ["a weak match", [billing], "me", "Lunch on friday"],
  ])("offers nobody for %s", (_label, areas, excluding, body = text.body) => {
    const { actions } = harness({ people, areas });
    expect(actions.reroute({ ...text, body }, excluding)).toBeNull();
  });
});

describe("operations needing attention", () => {
  it("lists this account's failures without a subject question and retries with the same id", () => {
    const { store, actions } = harness({
      pending: [
        { id: "op_1", itemId: "i1", kind: "done", at: NOW, companyId: "c1", personId: "me", payload: {}, error: "No." },
        {
          id: "att_1",
          itemId: "i1",
          kind: "attachment",
          at: NOW,
          companyId: "c1",
          personId: "me",
          payload: { filename: "a.pdf" },
          error: "Too big.",
        },
        {
          id: "att_2",
          itemId: "i1",
          kind: "attachment",
          at: NOW,
          companyId: "c1",
          personId: "me",
          payload: {},
          error: "Lost.",
        },
        {
          id: "op_2",
          itemId: "i1",
          kind: "create",
          at: NOW,
          companyId: "c1",
          personId: "me",
          payload: {},
          error: "?",
          clarification: { question: "q", options: [] },
        },
        {
          id: "op_3",
          itemId: "i1",
          kind: "done",
          at: NOW,
          companyId: "c1",
          personId: "sam",
          payload: {},
          error: "Not mine.",
        },
        { id: "op_4", itemId: "i1", kind: "done", at: NOW, companyId: "c1", personId: "me", payload: {} },
      ],
    });
    expect(actions.attention().map((e) => [e.opId, e.text, e.error])).toEqual([
      ["op_1", "Body of i1", "No."],
      ["att_1", "a.pdf", "Too big."],
      ["att_2", copy.shell.attentionFile, "Lost."],
    ]);
    actions.retryOperation("op_1");
    expect(store.get().pending.find((op) => op.id === "op_1")).not.toHaveProperty("error");
  });
});

describe("reviewing a failed operation", () => {
  it.each([
    ["a stale hand-over stays with its local event, to be tried again", "transfer_owner", 1],
    ["a stale due change stays with its local event, to be tried again", "change_due", 1],
    ["a refused claim stays to be tried again", "claim", 1],
  ])("%s", (_label, kind, left) => {
    const opened: string[] = [];
    const { store, actions } = harness(
      {
        events: [
          {
            id: "e_local",
            itemId: "i1",
            actorId: "me",
            kind: "owner_transferred",
            body: null,
            data: {},
            createdAt: NOW,
          },
        ],
        pending: [
          {
            id: "op_1",
            itemId: "i1",
            kind: kind as PendingOp["kind"],
            at: NOW,
            companyId: "c1",
            personId: "me",
            payload: {},
            error: "Changed.",
            localEventId: "e_local",
          },
        ],
      },
      { openItem: (id) => opened.push(id) },
    );
    actions.reviewOperation("op_1");
    expect([store.get().pending.length, store.get().events.length, opened]).toEqual([left, left, ["i1"]]);
  });
});

describe("giving up or resending refused work", () => {
  const failed = (extra: Partial<PendingOp>): PendingOp => ({
    id: "op_1",
    itemId: "i1",
    kind: "done",
    at: NOW,
    companyId: "c1",
    personId: "me",
    payload: {},
    error: "No.",
    refused: true,
    ...extra,
  });
  const local = (id: string, itemId = "i1") => ({
    id,
    itemId,
    actorId: "me",
    kind: "closed" as const,
    body: null,
    data: {},
    createdAt: NOW,
  });

  it.each([
    [
      "a refused action with the service's copy: the copy comes back, the operation and its local event go",
      failed({ localEventId: "e_local", serviceItem: item("i1", { version: 7, body: "Theirs" }) }),
      { body: "Theirs", version: 7 },
    ],
    [
      "a refused claim without a copy: the item as it was before the claim comes back",
      failed({ kind: "claim", localEventId: "e_local", claimBase: item("i1", { ownerId: null, version: 2 }) }),
      { ownerId: null, version: 2 },
    ],
    [
      "a refusal without any copy: the local item stays until the service's next copy",
      failed({ localEventId: "e_local" }),
      { version: 1 },
    ],
  ])("%s", (_label, op, shown) => {
    const { store, actions, saves } = harness({
      items: [item("i1", { version: 1 }), item("i2")],
      events: [local("e_local"), local("e_other", "i2")],
      pending: [op, failed({ id: "op_2", itemId: "i2" })],
    });
    actions.discardOperation("op_1");
    expect(store.get().pending.map((o) => o.id)).toEqual(["op_2"]);
    expect(store.get().events.map((e) => e.id)).toEqual(["e_other"]);
    expect(store.get().items.find((i) => i.id === "i1")).toMatchObject(shown);
    expect(saves).toHaveLength(1);
  });

  it("a refused request leaves the device whole, with its files and what waited behind it; an upload takes its file", () => {
    const file = {
      id: "att_1",
      itemId: "i9",
      companyId: "c1",
      filename: "a.txt",
      contentType: "text/plain",
      base64: "",
    };
    const { store, actions } = harness({
      items: [item("i9", { state: "needs_routing" }), item("i1")],
      events: [local("e_9", "i9")],
      localFiles: [file, { ...file, id: "att_2", itemId: "i1" }],
      pending: [
        failed({ id: "op_c", itemId: "i9", kind: "create" }),
        failed({ id: "att_1", itemId: "i9", kind: "attachment", error: undefined }),
        failed({ id: "att_2", kind: "attachment" }),
      ],
    });
    actions.discardOperation("op_c");
    expect(store.get().items.map((i) => i.id)).toEqual(["i1"]);
    expect(store.get().events).toEqual([]);
    expect(store.get().pending.map((o) => o.id)).toEqual(["att_2"]);
    actions.discardOperation("att_2");
    expect(store.get().pending).toEqual([]);
    expect(store.get().localFiles).toEqual([]);
  });

  it("work still on its way is not discarded", () => {
    const { store, actions } = harness({ pending: [failed({ error: undefined })] });
    actions.discardOperation("op_1");
    expect(store.get().pending).toHaveLength(1);
  });

  it("a hand-over the version guard refused shows the changed item first, then goes against its current version", () => {
    const opened: string[] = [];
    const { store, actions } = harness(
      {
        pending: [
          failed({
            kind: "transfer_owner",
            payload: { toOwnerId: "sam", expectedVersion: 3 },
            serviceItem: item("i1", { version: 5 }),
          }),
        ],
      },
      { openItem: (id) => opened.push(id) },
    );
    actions.retryOperation("op_1");
    expect(opened).toEqual(["i1"]);
    expect(store.get().pending[0]).toMatchObject({ error: "No.", reviewedVersion: 5 });
    actions.retryOperation("op_1");
    const sent = store.get().pending[0]!;
    expect(sent.error).toBeUndefined();
    expect(sent.refused).toBeUndefined();
    expect(sent.payload).toEqual({ toOwnerId: "sam", expectedVersion: 5 });
  });

  it.each([
    ["a snooze again replaces the refused snooze", "snooze", "snooze", 1],
    ["a reply never replaces a refused reply", "reply", "reply", 2],
    ["another kind queues behind it", "done", "snooze", 2],
  ])("%s", (_label, refusedKind, newKind, count) => {
    const current = item("i1", { ownerId: "me", version: 4 });
    const { store } = harness({
      items: [current],
      events: [local("e_old")],
      pending: [failed({ kind: refusedKind as PendingOp["kind"], localEventId: "e_old" })],
    });
    const kindOfEvent = { snooze: "snoozed", reply: "reply" }[newKind as "snooze" | "reply"];
    store.applyItem({ ...current, version: 5 }, [
      { id: "e_new", itemId: "i1", actorId: "me", kind: kindOfEvent as "snoozed", body: "x", data: {}, createdAt: NOW },
    ]);
    const pending = store.get().pending;
    expect(pending).toHaveLength(count);
    expect(pending.at(-1)).toMatchObject({ kind: newKind, localEventId: "e_new" });
    expect(store.get().events.some((e) => e.id === "e_old")).toBe(count === 2);
  });
});

describe("journey choices", () => {
  const held = item("i9", { senderId: "me", ownerId: null, state: "needs_routing", areaId: null });
  const base: PendingOp = { id: "op_c", itemId: "i9", kind: "create", at: NOW, payload: { clarifyingAreaId: null } };
  const areas = [area("billing"), area("hr"), area("old", { archivedAt: NOW })];

  it.each([
    ["a create on its way", [base], "online", { choices: null, searching: true }],
    ["a create while offline", [base], "offline", { choices: null, searching: false }],
    [
      "a create with a chosen subject",
      [{ ...base, routeAfterCreate: "hr" }],
      "online",
      { choices: null, searching: false },
    ],
    [
      "a create the service refused",
      [{ ...base, error: "This request could not be accepted." }],
      "online",
      { choices: null, searching: false },
    ],
    [
      "a subject question",
      [{ ...base, clarification: { question: "q", options: [{ label: "HR", areaId: "hr" }] } }],
      "online",
      { choices: { kind: "fit", areaIds: ["hr"] }, searching: true },
    ],
    ["no operation", [], "online", { choices: { kind: "any", areaIds: ["billing", "hr"] }, searching: false }],
  ])("%s", (_label, pending, connectionStatus, expected) => {
    const { actions } = harness({
      items: [held],
      areas,
      pending: pending as PendingOp[],
      connectionStatus: connectionStatus as State["connectionStatus"],
    });
    expect(actions.journeyChoices("i9")).toEqual(expected);
  });

  it("offers nothing for a missing item", () => {
    expect(harness().actions.journeyChoices("nope")).toBeNull();
  });
});

describe("item page actions", () => {
  it("marks done with the undo label and waits five seconds before sending", () => {
    const closed: string[] = [];
    const { store, actions } = harness({}, { closeItemPage: (id) => closed.push(id) });
    expect(actions.markDone(item("i1"), null)).toBe(true);
    expect(store.get().undo?.label).toBe(copy.done.undo);
    expect(ops(store, "done")[0]!.readyAt).toBe(Date.parse(NOW) + 5000);
    expect(closed).toEqual(["i1"]);
  });

  it("shows a refusal word for word and changes nothing", () => {
    const { store, actions, notices } = harness({ items: [item("i1", { ownerId: "sam" })] });
    expect(actions.markDone(item("i1"), null)).toBe(false);
    expect(notices).toEqual(["Only the owner can close this."]);
    expect(ops(store)).toEqual([]);
  });

  it("carries attachment and mention ids on a reply", () => {
    const { store, actions } = harness();
    expect(actions.reply(item("i1"), "On it", ["att_1"])).toBe(true);
    expect(ops(store, "reply")[0]!.payload).toMatchObject({ attachmentIds: ["att_1"], mentionedPersonIds: [] });
  });

  it("gives only to active owners of the subject", () => {
    const { actions } = harness({
      people: [
        person("me"),
        person("ann"),
        person("gone", { deactivatedAt: NOW }),
        person("guest", { membershipKind: "collaborator" }),
      ],
      areas: [area("billing", { ownerId: "me", ownerIds: ["me", "ann", "gone", "guest"] })],
    });
    expect(actions.giveChoices(item("i1")).map((p) => p.id)).toEqual(["me", "ann"]);
  });
});
