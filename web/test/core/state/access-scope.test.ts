import { describe, expect, it } from "vitest";
import { restrictWorkspace, scopeRedacted } from "../../../src/core/state/access-scope";
import { initialState, type PendingOp, type State } from "../../../src/core/state";
import { area, event, item, person } from "../../support/fixtures";

const AT = "2026-03-02T09:00:00.000Z";
const op = (id: string, itemId: string, extra: Partial<PendingOp> = {}): PendingOp => ({
  id,
  itemId,
  kind: "reply",
  at: AT,
  companyId: "c1",
  personId: "me",
  payload: { body: "mine" },
  ...extra,
});
const example = (sourceId: string, areaId: string) => ({
  sourceId,
  companyId: "local:c1",
  body: "b",
  areaId,
  updatedAt: AT,
});

// me may read billing and child; secret is not granted; old is granted but archived; ops (child's parent) is not granted.
function collaboratorState(extra: Partial<State> = {}): State {
  return {
    ...initialState(),
    hydrated: true,
    meId: "me",
    people: [
      person("me", { membershipKind: "collaborator", subjectAccessIds: ["billing", "old", "child"], accessVersion: 3 }),
      person("sam", { isAdmin: true, accessVersion: 1 }),
      person("ada", { membershipKind: "collaborator", subjectAccessIds: ["secret"] }),
      person("bob"),
    ],
    areas: [
      area("billing", { ownerIds: ["sam"], fallbackId: "ada" }),
      area("secret", { ownerIds: ["bob"] }),
      area("old", { archivedAt: AT }),
      area("ops"),
      area("child", { parentId: "ops" }),
    ],
    items: [
      item("i1", { senderId: "sam", ownerId: "sam" }),
      item("i2", { areaId: "secret", ownerId: "bob" }),
      item("i3", { areaId: "secret", senderId: "me", ownerId: null, state: "needs_routing" }),
      item("i4", { areaId: "old" }),
      item("i5", { visibility: "private", ownerId: "sam" }),
      item("i6", { areaId: "child", ownerId: null }),
    ],
    events: [
      event("e1", "i1", {
        actorId: "sam",
        body: "See file",
        data: { attachmentIds: ["att_1", 7], operationId: "op_9" },
      }),
      event("e2", "i1", { actorId: "sam", kind: "closed", body: "Paid", data: { seen: true } }),
      event("e3", "i2", { actorId: "bob" }),
    ],
    pending: [
      op("op1", "i1"),
      op("op2", "i2", { personId: "sam", kind: "done" }),
      op("op3", "i1", { kind: "reassign", payload: { areaId: "secret" } }),
      op("op4", "i1", { kind: "reassign", payload: { areaId: null } }),
      op("op5", "i3", {
        kind: "create",
        routeAfterCreate: "secret",
        clarification: {
          question: "Which?",
          options: [
            { label: "Billing", areaId: "billing" },
            { label: "Secret", areaId: "secret" },
          ],
        },
      }),
    ],
    profilePhotos: { me: "data:me", sam: "data:sam", bob: "data:bob" },
    routingLearning: [example("i1", "billing"), example("i2", "secret"), example("i1", "secret")],
    mentionReadIds: { "c1:me": ["e1", "e3"], "c2:me": ["x"] },
    hiddenItemIds: { "c1:me": ["i2", "i6"] },
    subjectCreations: {
      "c1:me:i3": {
        itemId: "i3",
        companyId: "c1",
        personId: "me",
        id: "a_1",
        name: "New",
        ownerIds: ["me"],
        created: false,
      },
    },
    onboardingDrafts: { "https://api.test:setup": { companyName: "X" } },
    notifications: [
      { id: "n1", itemId: "i1", at: AT },
      { id: "n2", itemId: "i2", at: AT },
    ],
    ...extra,
  };
}

describe("restrictWorkspace", () => {
  it.each([
    ["a member's record", { ...collaboratorState(), people: [person("me"), person("sam")] }],
    ["a record whose person is not among its people", { ...collaboratorState(), meId: "zoe" }],
  ])("hands back %s unchanged", (_name, state) => {
    expect(restrictWorkspace(state)).toBe(state);
    expect(scopeRedacted(state, restrictWorkspace(state))).toBe(false);
  });

  it("keeps granted live subjects and makes an orphaned child a root", () => {
    const scoped = restrictWorkspace(collaboratorState());
    expect(scoped.areas.map((a) => [a.id, a.parentId ?? null])).toEqual([
      ["billing", null],
      ["child", null],
    ]);
  });

  it("keeps readable items, the person's own requests included", () => {
    expect(restrictWorkspace(collaboratorState()).items.map((i) => i.id)).toEqual(["i1", "i3", "i6"]);
  });

  it("redacts events: only replies keep a body, only attachment ids stay in data", () => {
    expect(restrictWorkspace(collaboratorState()).events).toEqual([
      { ...event("e1", "i1"), actorId: "sam", body: "See file", data: { attachmentIds: ["att_1"] } },
      { ...event("e2", "i1"), actorId: "sam", kind: "closed", body: null, data: {} },
    ]);
  });

  it("keeps only referenced people, redacted, and the person's own record whole", () => {
    const state = collaboratorState();
    const people = restrictWorkspace(state).people;
    expect(people.map((p) => p.id)).toEqual(["me", "sam", "ada"]);
    expect(people[0]).toBe(state.people[0]);
    expect(people[1]).toEqual({ ...person("sam"), email: "", role: null, isAdmin: false });
    expect(people[2]).not.toHaveProperty("subjectAccessIds");
  });

  it("cuts the person's read marks, hidden items, photos, examples, notices and drafts", () => {
    const scoped = restrictWorkspace(collaboratorState());
    expect(scoped.mentionReadIds).toEqual({ "c1:me": ["e1"], "c2:me": ["x"] });
    expect(scoped.hiddenItemIds).toEqual({ "c1:me": ["i6"] });
    expect(scoped.profilePhotos).toEqual({ me: "data:me", sam: "data:sam" });
    expect(scoped.routingLearning).toEqual([example("i1", "billing")]);
    expect(scoped.notifications?.map((n) => n.id)).toEqual(["n1"]);
    expect(scoped.subjectCreations).toEqual({});
    expect(scoped.onboardingDrafts).toEqual({});
  });

  it("keeps operations on readable items, drops a reassign to an ungranted subject and trims subject choices", () => {
    const pending = restrictWorkspace(collaboratorState()).pending;
    expect(pending.map((o) => o.id)).toEqual(["op1", "op4", "op5"]);
    expect(pending[2]).not.toHaveProperty("routeAfterCreate");
    expect(pending[2]!.clarification?.options).toEqual([{ label: "Billing", areaId: "billing" }]);
  });

  it("keeps the person's own unsent work on an item out of reach as failed, without others' words", () => {
    const state = collaboratorState({
      pending: [
        op("op7", "i2", {
          payload: {
            body: "my answer",
            draft: { body: "my answer", quote: { eventId: "e3", authorName: "Bob", text: "secret" }, files: [] },
          },
        }),
        op("op8", "i2", { kind: "claim", payload: {}, claimBase: item("i2") }),
        op("op9", "i2", { kind: "set_pin", payload: { pinned: true } }),
        op("op10", "i2", { acknowledged: true, acknowledgedCursor: 4 }),
      ],
    });
    const pending = restrictWorkspace(state).pending;
    expect(pending.map((o) => o.id)).toEqual(["op7", "op8"]);
    expect(pending[0]).toMatchObject({
      error: "You no longer have access to this item.",
      payload: { body: "my answer", draft: { body: "my answer", files: [] } },
    });
    expect(JSON.stringify(pending)).not.toContain("secret");
    expect(pending[1]).not.toHaveProperty("claimBase");
  });

  it.each([
    ["on a readable item", "i1", true],
    ["on an unreadable item", "i2", false],
  ])("keeps the undo record %s", (_name, itemId, kept) => {
    const undo = {
      label: "Done.",
      itemId,
      restore: collaboratorState().items.find((i) => i.id === itemId)!,
      expiresAt: 1,
      eventIds: [],
      learningRestore: [example(itemId, "billing"), example(itemId, "secret")],
      learningScope: "local:c1",
    };
    const scoped = restrictWorkspace(collaboratorState({ undo }));
    if (kept) expect(scoped.undo?.learningRestore).toEqual([example(itemId, "billing")]);
    else expect(scoped.undo).toBeNull();
  });

  it("leaves a deactivated collaborator only their own record", () => {
    const state = collaboratorState();
    state.people[0] = { ...state.people[0]!, deactivatedAt: AT };
    const scoped = restrictWorkspace(state);
    expect(scoped.areas).toEqual([]);
    expect(scoped.items).toEqual([]);
    expect(scoped.people).toEqual([state.people[0]]);
  });

  it("changes nothing when it scopes a scoped record again", () => {
    const once = restrictWorkspace(collaboratorState({ pending: [op("op7", "i2")] }));
    const twice = restrictWorkspace(once);
    expect(twice).toEqual(once);
    expect(scopeRedacted(once, twice)).toBe(false);
    expect(scopeRedacted(collaboratorState(), once)).toBe(true);
  });
});

describe("scopeRedacted", () => {
  it.each<[string, Partial<State>, Partial<State>, boolean]>([
    ["absent and empty photos alike", { profilePhotos: undefined }, { profilePhotos: {} }, false],
    ["absent and empty examples alike", { routingLearning: undefined }, { routingLearning: [] }, false],
    ["a key holding undefined and a missing key alike", { undo: null }, { undo: undefined as never }, false],
    ["a changed person", {}, { people: [person("me", { email: "" })] }, true],
    ["a dropped onboarding draft", { onboardingDrafts: { a: {} } }, { onboardingDrafts: {} }, true],
    ["an operation change (no access metadata)", {}, { pending: [op("x", "i1")] }, false],
  ])("%s", (_name, a, b, expected) => {
    const base = { ...initialState(), people: [person("me")] };
    expect(scopeRedacted({ ...base, ...a }, { ...base, ...b })).toBe(expected);
  });
});
