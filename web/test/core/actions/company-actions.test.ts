import { describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { ApiError } from "../../../src/core/api";
import {
  createCompanyActions,
  SubjectDraftError,
  type CompanyActionDeps,
} from "../../../src/core/actions/company-actions";
import type { CompanyApi } from "../../../src/core/actions/company-api";
import { Store, type State } from "../../../src/core/state";
import { area, item, memberState, person } from "../../support/fixtures";

const SESSION = { token: "tok", companyId: "c1", personId: "me", expiresAt: "" };

type Log = { call: string; args: unknown[] }[];

/** A fake service: every call is logged; answers come from `answers` or from the default below. */
function fakeApi(log: Log, answers: Partial<Record<keyof CompanyApi, (...args: any[]) => unknown>> = {}): CompanyApi {
  const defaults: Record<string, (...args: any[]) => unknown> = {
    getMap: () => ({ areas: [], people: [], settings: null }),
    addArea: (_t, a) => ({ area: a }),
    renameArea: (_t, id, name) => ({ area: area(id, { name }) }),
    moveArea: (_t, id, parentId) => ({ area: area(id, { parentId }) }),
    archiveArea: (_t, id) => ({ area: area(id, { archivedAt: "2026-03-02T09:00:00.000Z" }) }),
    restoreArea: (_t, id) => ({ area: area(id) }),
    removalPreview: () => ({ open: 0, done: 0, inside: 0, privateOpen: false }),
    setAreaOwner: () => ({ previousOwnerId: null, notified: false }),
    setFallback: (_t, id, fallbackId) => ({ area: area(id, { fallbackId }) }),
    ownerSuggestions: () => ({ suggestions: [] }),
    acceptSplit: () => ({ created: 1 }),
    dismissSplit: () => ({}),
    acceptPlacement: (_t, id) => ({ placement: { id } }),
    declinePlacement: (_t, id) => ({ placement: { id } }),
    invitePeople: (_t, list) => ({ invited: list.length, people: [] }),
    setPersonAccess: (_t, id) => ({ person: person(id) }),
    setPersonAdmin: (_t, id, isAdmin) => ({ person: person(id, { isAdmin }) }),
    deactivate: () => ({ deactivated: true }),
    saveSettings: (_t, s) => ({ settings: s }),
    exportCompany: () => ({ areas: [] }),
    renameSelf: (_t, name) => ({ person: { id: "me", name } }),
    setProfilePhoto: () => ({ avatarVersion: "v2" }),
    setCompanyLogo: () => ({ logoVersion: "l2" }),
  };
  return new Proxy({} as CompanyApi, {
    get:
      (_target, name: string) =>
      async (...args: unknown[]) => {
        log.push({ call: name, args });
        const answer = (answers as Record<string, (...a: unknown[]) => unknown>)[name] ?? defaults[name]!;
        return answer(...args);
      },
  });
}

function setup(
  state: Partial<State> = {},
  answers: Parameters<typeof fakeApi>[1] = {},
  extra: Partial<CompanyActionDeps> = {},
) {
  const log: Log = [];
  const store = new Store(memberState(state));
  const notices: string[] = [];
  const save = vi.fn(async () => {});
  const actions = createCompanyActions({
    store,
    session: () => SESSION,
    api: fakeApi(log, answers),
    save,
    notice: (text) => notices.push(text),
    downloadJson: async () => copy.subjects.exportSaved,
    newId: (prefix) => `${prefix}_NEW`,
    ...extra,
  });
  const calls = () => log.map((entry) => entry.call);
  return { store, actions, log, calls, notices, save };
}

const TEAM: Partial<State> = {
  people: [
    person("me", { isAdmin: true }),
    person("sam"),
    person("gone", { deactivatedAt: "2026-01-01T00:00:00.000Z" }),
    person("col", { membershipKind: "collaborator", subjectAccessIds: ["billing"] }),
    person("other", { companyId: "c2" }),
  ],
  areas: [
    area("billing", { name: "Billing", ownerId: "me", ownerIds: ["me"] }),
    area("travel", { name: "Travel", ownerId: "sam", ownerIds: ["sam"] }),
    area("ops", { name: "Ops", ownerId: "sam", ownerIds: ["sam"] }),
    area("ops-inner", { name: "Inner", ownerId: "sam", ownerIds: ["sam"], parentId: "ops" }),
    area("general", { name: "General", ownerId: "me", ownerIds: ["me"], catchAll: true }),
  ],
};

describe("subject drafts are refused on the device, and nothing is sent", () => {
  const tooMany = Array.from({ length: 101 }, (_, i) => `p${i}`);
  it.each([
    ["a 61-character name", "x".repeat(61), ["me"], null, copy.shell.subjectDraftInvalid],
    ["an empty name", "   ", ["me"], null, copy.shell.subjectDraftInvalid],
    ["101 owners", "Fine", tooMany, null, copy.shell.subjectDraftInvalid],
    ["no owners", "Fine", [], null, copy.shell.chooseActiveOwners],
    ["a deactivated owner", "Fine", ["gone"], null, copy.shell.chooseActiveOwners],
    ["an owner of another company", "Fine", ["other"], null, copy.shell.chooseActiveOwners],
    ["a collaborator without access", "Fine", ["col"], null, copy.shell.chooseActiveOwners],
    ["a sibling's name in another case", "  bILLING ", ["me"], null, copy.shell.subjectExists],
  ])("%s", async (_case, name, owners, parent, text) => {
    const { actions, calls } = setup(TEAM);
    await expect(
      actions.addSubject(
        "a_X",
        name as string,
        (owners as string[])[0] ?? "me",
        owners as string[],
        false,
        false,
        parent,
      ),
    ).rejects.toThrow(new SubjectDraftError(text as string));
    expect(calls()).toEqual([]);
  });

  it("allows a 60-character name, the same name under another parent, and no owners when the primary owner is null", async () => {
    const { actions, store, log } = setup(TEAM);
    await actions.addSubject("a_1", "y".repeat(60), "me");
    await actions.addSubject("a_2", "Inner", "me", ["me"], false, false, "billing");
    await actions.addSubject("a_3", "Later", null);
    expect(log.map((e) => (e.args[1] as { id: string }).id)).toEqual(["a_1", "a_2", "a_3"]);
    // The creator backs up an unowned subject.
    expect(store.get().areas.find((a) => a.id === "a_3")).toMatchObject({
      ownerId: null,
      ownerIds: [],
      fallbackId: "me",
    });
    expect(store.get().areas.find((a) => a.id === "a_1")).toMatchObject({ fallbackId: null, ownerIds: ["me"] });
  });

  it("refuses every company change for a collaborator before sending", async () => {
    const { actions, calls } = setup({ ...TEAM, meId: "col" });
    for (const run of [
      () => actions.addSubject("a_1", "Fine", "col"),
      () => actions.renameSubject("billing", "Money"),
      () => actions.removeSubject("billing"),
      () => actions.setSubjectOwners("billing", ["col"]),
      () => actions.invitePeople(["dan@example.com"]),
    ]) {
      await expect(run()).rejects.toThrow(copy.shell.membersOnly);
    }
    expect(calls()).toEqual([]);
  });
});

describe("renaming and moving", () => {
  it.each([
    ["61 characters", "ops-inner", "z".repeat(61), copy.shell.subjectNameTooLong],
    ["a sibling's name differing in case", "travel", "billing", copy.shell.subjectNameUsed],
  ])("refuses %s", async (_case, id, name, text) => {
    const { actions, calls } = setup(TEAM);
    await expect(actions.renameSubject(id, name)).rejects.toThrow(text);
    expect(calls()).toEqual([]);
  });

  it("keeps one catch-all: making one takes the flag off the others", async () => {
    const { actions, store } = setup(TEAM, {
      renameArea: (_t, id, name) => ({ area: area(id, { name, catchAll: true }) }),
    });
    await actions.renameSubject("travel", "Travel", true);
    expect(
      store
        .get()
        .areas.filter((a) => a.catchAll)
        .map((a) => a.id),
    ).toEqual(["travel"]);
  });

  it.each([
    ["into itself's inside", "ops", "ops-inner", copy.subjects.moveFailed],
    ["into the catch-all", "travel", "general", copy.subjects.moveFailed],
    ["next to a sibling of the same name", "ops-inner", null, null],
  ])("moving %s", async (_case, id, parent, text) => {
    const { actions, calls } = setup({
      ...TEAM,
      areas: [...TEAM.areas!, area("inner-top", { name: "inner", ownerId: "me" })],
    });
    await expect(actions.moveSubject(id, parent)).rejects.toThrow(text ?? copy.shell.subjectNameUsed);
    expect(calls()).toEqual([]);
  });

  it("leaves a move to the current parent alone and sends a valid one", async () => {
    const { actions, calls, store } = setup(TEAM);
    await actions.moveSubject("ops-inner", "ops");
    expect(calls()).toEqual([]);
    await actions.moveSubject("travel", "ops");
    expect(calls()).toEqual(["moveArea"]);
    expect(store.get().areas.find((a) => a.id === "travel")?.parentId).toBe("ops");
  });
});

describe("a map refresh that fails after a change the service took", () => {
  const failingMap = { getMap: () => Promise.reject(new Error("offline")) };
  it.each([
    ["archiving", (a: ReturnType<typeof setup>["actions"]) => a.removeSubject("travel"), copy.shell.subjectArchived],
    ["restoring", (a: ReturnType<typeof setup>["actions"]) => a.restoreSubject("travel"), copy.subjects.restored],
    ["owners", (a: ReturnType<typeof setup>["actions"]) => a.setSubjectOwners("travel", ["sam", "me"]), null],
    ["inviting", (a: ReturnType<typeof setup>["actions"]) => a.invitePeople(["dan@example.com"]), null],
  ])("%s resolves and says the map is stale in a notice of its own", async (_case, run, done) => {
    const { actions, notices } = setup(TEAM, failingMap);
    await expect(run(actions)).resolves.not.toThrow();
    expect(notices).toContain(copy.company.mapNotRefreshed);
    if (done) expect(notices).toContain(done);
  });

  it("keeps the service's answer on the map: a restored subject is live again", async () => {
    const { actions, store } = setup(
      {
        ...TEAM,
        areas: TEAM.areas!.map((a) => (a.id === "travel" ? { ...a, archivedAt: "2026-01-01T00:00:00.000Z" } : a)),
      },
      failingMap,
    );
    await actions.restoreSubject("travel");
    expect(store.get().areas.find((a) => a.id === "travel")?.archivedAt).toBeNull();
  });
});

describe("owners", () => {
  it("removes repeats, keeps the first, sends the expected owners", async () => {
    const { actions, log } = setup(TEAM);
    await actions.setSubjectOwners("billing", ["sam", "me", "sam"], ["me"]);
    expect(log[0]).toEqual({ call: "setAreaOwner", args: ["tok", "billing", ["sam", "me"], ["me"]] });
    expect(log.map((e) => e.call)).toEqual(["setAreaOwner", "getMap"]);
  });

  it.each([
    ["a collaborator without access", ["col"], "travel", copy.shell.grantAccessFirst],
    ["a deactivated person", ["gone"], "travel", copy.shell.chooseActiveOwners],
    ["nobody", [], "travel", copy.shell.chooseActiveOwners],
    ["101 people", Array.from({ length: 101 }, (_, i) => `p${i}`), "travel", copy.shell.subjectDraftInvalid],
  ])("refuses %s with the draft's owner rules", async (_case, owners, id, text) => {
    const { actions, calls } = setup(TEAM);
    await expect(actions.setSubjectOwners(id, owners)).rejects.toThrow(text);
    expect(calls()).toEqual([]);
  });

  it("accepts a collaborator who has access to that subject", async () => {
    const { actions, calls } = setup(TEAM);
    await actions.setSubjectOwners("billing", ["col"]);
    expect(calls()[0]).toBe("setAreaOwner");
  });

  it("after a 409 shows the current owners and the service's words", async () => {
    const changed = "The owners of this subject changed. Review them and try again.";
    const { actions, store, calls } = setup(TEAM, {
      setAreaOwner: () => Promise.reject(new ApiError(changed, 409)),
      getMap: () => ({
        areas: [area("travel", { name: "Travel", ownerId: "me", ownerIds: ["me"] })],
        people: TEAM.people,
      }),
    });
    await expect(actions.setSubjectOwners("travel", ["sam", "me"], ["sam"])).rejects.toThrow(changed);
    expect(calls()).toEqual(["setAreaOwner", "getMap"]);
    expect(store.get().areas.find((a) => a.id === "travel")?.ownerIds).toEqual(["me"]);
  });

  it("a 409 whose refresh fails still rejects with the conflict; other failures refresh nothing", async () => {
    const { actions, calls } = setup(TEAM, {
      setAreaOwner: () => Promise.reject(new ApiError("Changed.", 409)),
      getMap: () => Promise.reject(new Error("offline")),
    });
    await expect(actions.setSubjectOwners("travel", ["sam"])).rejects.toThrow("Changed.");
    const other = setup(TEAM, { setAreaOwner: () => Promise.reject(new ApiError("No.", 403)) });
    await expect(other.actions.setSubjectOwners("travel", ["sam"])).rejects.toThrow("No.");
    expect(other.calls()).toEqual(["setAreaOwner"]);
    expect(calls()).toEqual(["setAreaOwner", "getMap"]);
  });

  it("a fallback for a collaborator without access is refused", async () => {
    const { actions, calls } = setup(TEAM);
    await expect(actions.setSubjectFallback("travel", "col")).rejects.toThrow(copy.shell.grantAccessFallback);
    await actions.setSubjectFallback("travel", null);
    expect(calls()).toEqual(["setFallback", "getMap"]);
  });
});

describe("creating a subject for a held request", () => {
  const held = item("i1", { senderId: "me", ownerId: null, areaId: null, state: "needs_routing" });
  const base: Partial<State> = { ...TEAM, items: [held] };
  const KEY = "c1:me:i1";

  it("refuses anyone but the sender of held work", async () => {
    for (const state of [
      { items: [{ ...held, senderId: "sam" }] },
      { items: [{ ...held, state: "open" as const }] },
      { items: [] },
    ]) {
      const { actions, calls } = setup({ ...base, ...state });
      await expect(actions.createSubjectForItem(held, "a_1", "Visas", ["me"])).rejects.toThrow(
        copy.shell.authorOnlyCreate,
      );
      expect(calls()).toEqual([]);
    }
  });

  it("keeps the id before the first attempt, and a repeat after a lost answer finds it on the map", async () => {
    let lost = true;
    const onService: ReturnType<typeof area>[] = [];
    const { actions, store, calls } = setup(base, {
      addArea: (_t, a) => {
        onService.push(a);
        if (lost) return Promise.reject(new TypeError("Failed to fetch"));
        return { area: a };
      },
      getMap: () => ({ areas: [...TEAM.areas!, ...onService], people: TEAM.people }),
    });
    await expect(actions.createSubjectForItem(held, "a_1", "Visas", ["me"])).rejects.toThrow("Failed to fetch");
    expect(store.get().subjectCreations?.[KEY]).toMatchObject({ id: "a_1", name: "Visas", created: false });
    lost = false;
    await expect(actions.createSubjectForItem(held, "a_2", "Visas", ["me"])).resolves.toBe("a_1");
    expect(calls()).toEqual(["addArea", "getMap"]);
    expect(onService).toHaveLength(1);
    expect(store.get().subjectCreations?.[KEY]?.created).toBe(true);
    // Known created: at once, without the service.
    await expect(actions.createSubjectForItem(held, "a_3", "Other", ["me"])).resolves.toBe("a_1");
    expect(calls()).toEqual(["addArea", "getMap"]);
  });

  it("uses the recorded name over a corrected one and says so", async () => {
    const { actions, log, notices } = setup(
      {
        ...base,
        subjectCreations: {
          [KEY]: {
            itemId: "i1",
            companyId: "c1",
            personId: "me",
            id: "a_1",
            name: "Visas",
            ownerIds: ["me"],
            created: false,
          },
        },
      },
      { getMap: () => ({ areas: TEAM.areas, people: TEAM.people }) },
    );
    await expect(actions.createSubjectForItem(held, "a_9", "Visa trips", ["me"])).resolves.toBe("a_1");
    expect((log.find((e) => e.call === "addArea")!.args[1] as { name: string }).name).toBe("Visas");
    expect(notices).toEqual([copy.company.createdAsRecorded("Visas")]);
  });

  it("refuses when the recorded subject changed on the map", async () => {
    const { actions } = setup(
      {
        ...base,
        subjectCreations: {
          [KEY]: {
            itemId: "i1",
            companyId: "c1",
            personId: "me",
            id: "a_1",
            name: "Visas",
            ownerIds: ["me"],
            created: false,
          },
        },
      },
      {
        getMap: () => ({
          areas: [area("a_1", { name: "Visas", ownerId: "sam", ownerIds: ["sam"] })],
          people: TEAM.people,
        }),
      },
    );
    await expect(actions.createSubjectForItem(held, "a_1", "Visas", ["me"])).rejects.toThrow(copy.shell.subjectChanged);
  });

  it.each([
    [400, false],
    [403, false],
    [404, false],
    [409, false],
    [422, false],
    [503, true],
    [408, true],
    [429, true],
  ])("a %i answer keeps the record: %s", async (status, kept) => {
    const { actions, store } = setup(base, { addArea: () => Promise.reject(new ApiError("Refused.", status)) });
    await expect(actions.createSubjectForItem(held, "a_1", "Visas", ["me"])).rejects.toThrow("Refused.");
    expect(store.get().subjectCreations?.[KEY] !== undefined).toBe(kept);
  });
});

describe("suggested subjects", () => {
  const suggested = { name: "Visas", parentId: null, source: "basic" as const };
  it.each([
    [
      "the sender of held work chooses it",
      item("i1", { senderId: "me", ownerId: null, areaId: null, state: "needs_routing", suggestedSubject: suggested }),
      "choose",
    ],
    [
      "a catch-all owner moves it",
      item("i1", { senderId: "sam", ownerId: "me", areaId: "general", state: "open", suggestedSubject: suggested }),
      "move",
    ],
  ])("%s", async (_case, work, path) => {
    const chooseItemSubject = vi.fn(async () => {});
    const moveItemSubject = vi.fn();
    const { actions, store } = setup(
      { ...TEAM, items: [work] },
      {},
      { items: () => ({ chooseItemSubject, moveItemSubject }) },
    );
    await expect(actions.acceptSuggestedSubject(work, [])).resolves.toBe("a_NEW");
    expect(store.get().areas.find((a) => a.id === "a_NEW")).toMatchObject({ name: "Visas", ownerIds: [] });
    expect((path === "choose" ? chooseItemSubject : moveItemSubject).mock.calls[0]).toEqual([
      expect.objectContaining({ id: "i1" }),
      "a_NEW",
      true,
    ]);
  });

  it("without an offer for this person nothing is created", async () => {
    const work = item("i1", { senderId: "sam", state: "needs_routing", areaId: null, suggestedSubject: suggested });
    const { actions, calls } = setup(
      { ...TEAM, items: [work] },
      {},
      { items: () => ({ chooseItemSubject: vi.fn(), moveItemSubject: vi.fn() }) },
    );
    await expect(actions.acceptSuggestedSubject(work, [])).rejects.toThrow(copy.suggestion.failed);
    expect(calls()).toEqual([]);
  });
});

describe("placements and splits", () => {
  const pending = {
    id: "pl_1",
    personId: "sam",
    kind: "existing" as const,
    areaId: "travel",
    status: "pending" as const,
    approverIds: ["me"],
  };

  it.each([
    ["accept", "acceptPlacement", ["tok", "pl_1", false], "accepted"],
    ["co_own", "acceptPlacement", ["tok", "pl_1", true], "accepted"],
    ["decline", "declinePlacement", ["tok", "pl_1"], "declined"],
  ] as const)("%s sends %s and merges the new status", async (decision, call, args, status) => {
    const { actions, log, store } = setup({ ...TEAM, placements: { account: "c1:me", list: [pending] } });
    await actions.decidePlacement(pending, decision);
    expect(log[0]).toEqual({ call, args });
    expect(store.get().placements?.list).toEqual([{ ...pending, status }]);
    expect(log.some((e) => e.call === "getMap")).toBe(decision !== "decline");
  });

  it("needs the placement's id; another account's list reads as empty", async () => {
    const { actions, calls, store } = setup({ ...TEAM, placements: { account: "c1:other", list: [pending] } });
    await expect(actions.decidePlacement({ ...pending, id: undefined }, "accept")).rejects.toThrow(
      copy.placement.failed,
    );
    expect(calls()).toEqual([]);
    await actions.decidePlacement(pending, "decline");
    expect(store.get().placements).toEqual({ account: "c1:me", list: [{ ...pending, status: "declined" }] });
  });

  const split = {
    areaId: "travel",
    children: [
      { name: "Visas", itemIds: [], ownerIds: ["sam"] },
      { name: "Hotels", itemIds: [], ownerIds: ["sam"] },
    ],
    source: "basic" as const,
    like: null,
  };

  it("accepting one named sub-subject keeps the other; accepting the last removes the split", async () => {
    const { actions, store, calls } = setup({ ...TEAM, subjectSplits: { account: "c1:me", list: [split] } });
    await actions.acceptSubjectSplit(split, "Visas");
    expect(calls()).toEqual(["acceptSplit", "getMap"]);
    const left = store.get().subjectSplits!.list;
    expect(left).toEqual([{ ...split, children: [split.children[1]], accepted: ["Visas"] }]);
    await actions.acceptSubjectSplit(left[0]!, "Hotels");
    expect(store.get().subjectSplits!.list).toEqual([]);
  });

  it("the split stays until the map has been asked for, even when that fails", async () => {
    const order: string[] = [];
    const { actions, store } = setup(
      { ...TEAM, subjectSplits: { account: "c1:me", list: [split] } },
      {
        getMap: () => {
          order.push(`map with ${store.get().subjectSplits!.list.length} split`);
          return Promise.reject(new Error("offline"));
        },
      },
    );
    await actions.acceptSubjectSplit(split);
    expect(order).toEqual(["map with 1 split"]);
    expect(store.get().subjectSplits!.list).toEqual([]);
  });

  it("dismissing sends the dismissal and settles without a map refresh", async () => {
    const { actions, store, calls } = setup({ ...TEAM, subjectSplits: { account: "c1:me", list: [split] } });
    await actions.dismissSubjectSplit(split, "Hotels");
    expect(calls()).toEqual(["dismissSplit"]);
    expect(store.get().subjectSplits!.list[0]!.children.map((c) => c.name)).toEqual(["Visas"]);
  });
});

describe("owner offers", () => {
  it("drops an older answer that arrives after a newer one, and anything after close", async () => {
    const answers: ((value: unknown) => void)[] = [];
    const { actions } = setup(TEAM, { ownerSuggestions: () => new Promise((resolve) => answers.push(resolve)) });
    const first = actions.ownerOffers.refresh();
    const second = actions.ownerOffers.refresh();
    answers[1]!({ suggestions: [{ areaId: "travel", personId: "me", count: 3 }] });
    await second;
    answers[0]!({ suggestions: [{ areaId: "billing", personId: "sam", count: 2 }] });
    await first;
    expect(actions.ownerOffers.current()).toEqual([{ areaId: "travel", personId: "me" }]);
    const third = actions.ownerOffers.refresh();
    actions.ownerOffers.close();
    answers[2]!({ suggestions: [{ areaId: "ops", personId: "me", count: 2 }] });
    await third;
    expect(actions.ownerOffers.current()).toEqual([]);
  });

  it("clears them when the fetch fails", async () => {
    let fail = false;
    const { actions } = setup(TEAM, {
      ownerSuggestions: () =>
        fail ? Promise.reject(new Error("offline")) : { suggestions: [{ areaId: "travel", personId: "me", count: 2 }] },
    });
    await actions.ownerOffers.refresh();
    expect(actions.ownerOffers.current()).toHaveLength(1);
    fail = true;
    await actions.ownerOffers.refresh();
    expect(actions.ownerOffers.current()).toEqual([]);
  });
});

describe("people", () => {
  it("invites each address with no name and resolves with the number invited", async () => {
    const { actions, log } = setup(TEAM);
    await expect(
      actions.invitePeople(["dan@example.com", "eve@example.com"], { membershipKind: "member", subjectAccessIds: [] }, [
        "travel",
      ]),
    ).resolves.toBe(2);
    expect(log[0]!.args).toEqual([
      "tok",
      [
        { name: null, email: "dan@example.com" },
        { name: null, email: "eve@example.com" },
      ],
      { membershipKind: "member", subjectAccessIds: [] },
      ["travel"],
    ]);
    expect(log[1]!.call).toBe("getMap");
  });

  it("invites to one subject as a member who owns it", async () => {
    const { actions, log } = setup(TEAM);
    await actions.inviteToSubject("travel", "dan@example.com");
    expect(log[0]!.args).toEqual([
      "tok",
      [{ name: null, email: "dan@example.com" }],
      { membershipKind: "member", subjectAccessIds: [] },
      ["travel"],
    ]);
  });

  it.each([
    [
      "access",
      (a: ReturnType<typeof setup>["actions"]) =>
        a.setPersonAccess("sam", { membershipKind: "member", subjectAccessIds: [], expectedVersion: 0 }),
      copy.shell.adminsOnlyAccess,
    ],
    ["admin", (a: ReturnType<typeof setup>["actions"]) => a.setPersonAdmin("sam", true), copy.shell.adminsOnlyAdmin],
    [
      "deactivation",
      (a: ReturnType<typeof setup>["actions"]) => a.deactivatePerson("sam"),
      copy.company.adminsOnlyRemove,
    ],
  ])("%s needs an admin on the device too", async (_case, run, text) => {
    const { actions, calls } = setup({ ...TEAM, people: TEAM.people!.map((p) => ({ ...p, isAdmin: false })) });
    await expect(run(actions)).rejects.toThrow(text);
    expect(calls()).toEqual([]);
  });

  it("making someone admin sends one request and stores the answer's person", async () => {
    const { actions, calls, store } = setup(TEAM);
    await actions.setPersonAdmin("sam", true);
    expect(calls()).toEqual(["setPersonAdmin"]);
    expect(store.get().people.find((p) => p.id === "sam")?.isAdmin).toBe(true);
  });

  it("a 409 on access refreshes the map before rejecting with the service's words", async () => {
    const { actions, calls } = setup(TEAM, {
      setPersonAccess: () => Promise.reject(new ApiError("This person's access changed.", 409)),
    });
    await expect(
      actions.setPersonAccess("sam", { membershipKind: "collaborator", subjectAccessIds: [], expectedVersion: 0 }),
    ).rejects.toThrow("This person's access changed.");
    expect(calls()).toEqual(["setPersonAccess", "getMap"]);
  });

  it("reorders subjects under the account key, even when the save fails", async () => {
    const { actions, store } = setup(TEAM, {}, { save: async () => Promise.reject(new Error("disk")) });
    await expect(actions.reorderSubjects(["travel", "billing"])).resolves.toBeUndefined();
    expect(store.get().subjectOrder).toEqual({ "c1:me": ["travel", "billing"] });
  });
});

describe("company and personal", () => {
  const settings = { id: "c1", name: "Acme", timezone: "Europe/Stockholm", batchWindows: ["09:00"] };

  it("saves no settings before the real ones are known", async () => {
    const { actions, calls } = setup(TEAM);
    await expect(actions.saveCompanySettings(settings)).rejects.toThrow(copy.company.settingsNotLoaded);
    expect(calls()).toEqual([]);
  });

  it("stores the saved settings with their zone and name and closes Settings", async () => {
    const closeSettings = vi.fn();
    const { actions, store } = setup({ ...TEAM, settings: { ...settings, name: "Old" } }, {}, { closeSettings });
    await actions.saveCompanySettings({ ...settings, name: "Acme AB", timezone: "Europe/Berlin" });
    expect(store.get()).toMatchObject({
      companyName: "Acme AB",
      timezone: "Europe/Berlin",
      settings: { name: "Acme AB" },
    });
    expect(closeSettings).toHaveBeenCalledOnce();
  });

  it("exports through the download and shows what it says", async () => {
    const downloadJson = vi.fn(async () => copy.subjects.exportSaved);
    const { actions, notices } = setup(TEAM, { exportCompany: () => ({ areas: [1] }) }, { downloadJson });
    await actions.exportCompany();
    expect(downloadJson).toHaveBeenCalledWith({ areas: [1] }, "orvanet-company.json");
    expect(notices).toEqual([copy.subjects.exportSaved]);
  });

  const photo = { contentType: "image/png" as const, base64: "iVBORw0KGgo=" };

  it("a saved picture clears the draft and leaves an empty cache entry", async () => {
    const { actions, store } = setup(TEAM);
    await actions.saveSelfPhoto(photo);
    expect(store.get().profilePhotoDraft).toBeNull();
    expect(store.get().profilePhotos).toEqual({ me: "" });
    expect(store.get().people.find((p) => p.id === "me")?.avatarVersion).toBe("v2");
  });

  it.each([400, 413, 422, 503, 401])("a picture answered %i keeps its draft for a retry", async (status) => {
    const { actions, store } = setup(TEAM, { setProfilePhoto: () => Promise.reject(new ApiError("Refused.", status)) });
    await expect(actions.saveSelfPhoto(photo)).rejects.toThrow("Refused.");
    expect(store.get().profilePhotoDraft).toEqual(photo);
  });

  it("queue density goes under the account key and its posts key", async () => {
    const { actions, store } = setup(TEAM);
    await actions.saveQueueDensity("list");
    expect(store.get().queueView).toEqual({ "c1:me": "list", "c1:me:posts": "list" });
  });
});
