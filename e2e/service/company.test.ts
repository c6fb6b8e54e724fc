import { afterEach, describe, expect, it } from "vitest";
import type { ServiceHandle } from "./server";
import { areaId, clientId, personId, token, withTeam } from "./testkit";

let running: ServiceHandle[] = [];
afterEach(async () => {
  await Promise.all(running.map((s) => s.close()));
  running = [];
});

async function team() {
  const t = await withTeam();
  running.push(t.service);
  return t;
}

const subjectId = () => clientId("a");

describe("every company route checks the caller's role", () => {
  // [route, body]; ada is an admin, cy a member who owns IT support, col a collaborator with access to IT support.
  const SUBJECT_ROUTES: [string, (t: any) => Record<string, unknown>][] = [
    ["/areas", () => ({ id: subjectId(), name: "Visas" })],
    ["/areas/owner", (t) => ({ areaId: areaId(t, "IT support"), ownerIds: [personId(t, "cy@acme.test")] })],
    ["/areas/rename", (t) => ({ areaId: areaId(t, "IT support"), name: "IT" })],
    ["/areas/move", (t) => ({ areaId: areaId(t, "IT support"), parentId: null })],
    ["/areas/archive", (t) => ({ areaId: areaId(t, "IT support") })],
    ["/areas/restore", (t) => ({ areaId: areaId(t, "IT support") })],
    ["/areas/fallback", (t) => ({ areaId: areaId(t, "IT support"), fallbackId: null })],
    ["/areas/removal-preview", (t) => ({ areaId: areaId(t, "IT support") })],
    ["/areas/split/accept", (t) => ({ areaId: areaId(t, "IT support") })],
    ["/areas/split/dismiss", (t) => ({ areaId: areaId(t, "IT support") })],
    ["/people", () => ({ people: [{ name: null, email: "new@acme.test" }] })],
  ];

  it.each(SUBJECT_ROUTES)(
    "a collaborator who owns the subject is refused %s as a member-only change",
    async (path, body) => {
      const { team: t, call, service } = await team();
      // Make the collaborator an owner of the subject they can see, as an admin could.
      const it = service.state.areas.find((a) => a.id === areaId(t, "IT support"))!;
      it.ownerIds = [personId(t, "col@acme.test")];
      it.ownerId = it.ownerIds[0]!;
      const answer = await call("POST", path, token(t, "col@acme.test"), body(t));
      expect([answer.status, answer.body.code]).toEqual([403, "members_only"]);
    },
  );

  it.each([
    [
      "/people/access",
      (t: any) => ({
        personId: personId(t, "bo@acme.test"),
        membershipKind: "member",
        subjectAccessIds: [],
        expectedVersion: 0,
      }),
    ],
    ["/people/admin", (t: any) => ({ personId: personId(t, "bo@acme.test"), isAdmin: true })],
    ["/people/deactivate", (t: any) => ({ personId: personId(t, "bo@acme.test") })],
    ["/settings", () => ({ name: "Acme AB" })],
    ["/invite-link", () => ({})],
  ])("a member who is not an admin is refused %s", async (path, body) => {
    const { team: t, call } = await team();
    const answer = await call("POST", path, token(t, "cy@acme.test"), body(t));
    expect([answer.status, answer.body.code]).toEqual([403, "admins_only"]);
  });

  it("only an admin exports", async () => {
    const { team: t, call } = await team();
    expect((await call("GET", "/export", token(t, "cy@acme.test"))).status).toBe(403);
    const answer = await call("GET", "/export", token(t, "ada@acme.test"));
    expect(answer.body.areas.map((a: { name: string }) => a.name)).toEqual(["Finance", "IT support", "General"]);
  });
});

describe("subjects", () => {
  it("creates an unowned subject that its creator backs up, and refuses a case-variant sibling", async () => {
    const { team: t, call } = await team();
    const ada = token(t, "ada@acme.test");
    const made = await call("POST", "/areas", ada, {
      id: subjectId(),
      name: "Travel",
      ownerId: null,
      ownerIds: [],
      fallbackId: null,
    });
    expect(made.body.area).toMatchObject({ name: "Travel", ownerId: null, ownerIds: [], fallbackId: null });
    const backed = await call("POST", "/areas", ada, { id: subjectId(), name: "Visas", ownerIds: [] });
    expect(backed.body.area.fallbackId).toBe(personId(t, "ada@acme.test"));
    const clash = await call("POST", "/areas", ada, { id: subjectId(), name: "tRAVEL", ownerIds: [] });
    expect([clash.status, clash.body.error]).toEqual([409, "A subject with this name already exists in this group."]);
  });

  it("answers a repeated create id with the subject it made, once", async () => {
    const { team: t, call, service } = await team();
    const ada = token(t, "ada@acme.test");
    const id = subjectId();
    service.script("POST", "/areas", [{ dropAfterCommit: true }]);
    await expect(call("POST", "/areas", ada, { id, name: "Travel", ownerIds: [] })).rejects.toThrow();
    const again = await call("POST", "/areas", ada, { id, name: "Travel", ownerIds: [] });
    expect(again.body.area.id).toBe(id);
    expect(service.state.areas.filter((a) => a.name === "Travel")).toHaveLength(1);
  });

  it("archives only once nothing is inside and no private work is open, moving open public work when asked", async () => {
    const { team: t, call, service } = await team();
    const ada = token(t, "ada@acme.test");
    const finance = areaId(t, "Finance");
    const inner = (await call("POST", "/areas", ada, { id: subjectId(), name: "Invoices", parentId: finance })).body
      .area;
    const refused = await call("POST", "/areas/archive", ada, { areaId: finance });
    expect([refused.status, refused.body.code]).toEqual([409, "has_children"]);
    await call("POST", "/areas/archive", ada, { areaId: inner.id });

    const bo = token(t, "bo@acme.test");
    const work = (
      await call("POST", "/items", bo, {
        id: clientId("i"),
        body: "Pay the invoice",
        urgent: false,
        clarifyingAreaId: null,
      })
    ).body.item;
    expect(work.areaId).toBe(finance);
    const preview = await call("POST", "/areas/removal-preview", ada, { areaId: finance });
    expect(preview.body).toEqual({ open: 1, done: 0, inside: 0, privateOpen: 0 });
    const it = areaId(t, "IT support");
    const archived = await call("POST", "/areas/archive", ada, { areaId: finance, moveOpenTo: it });
    expect(archived.body.area.archivedAt).not.toBeNull();
    expect(service.state.items.get(work.id)).toMatchObject({ areaId: it, ownerId: personId(t, "cy@acme.test") });
    const restored = await call("POST", "/areas/restore", ada, { areaId: finance });
    expect(restored.body.area.archivedAt).toBeNull();
  });

  it("scripted conflicts reach the caller in the service's own words", async () => {
    const { team: t, call, service } = await team();
    const error = "The owners of this subject changed. Review them and try again.";
    service.script("POST", "/areas/owner", [{ status: 409, body: { error, code: "owners_changed" } }]);
    const answer = await call("POST", "/areas/owner", token(t, "bo@acme.test"), {
      areaId: areaId(t, "Finance"),
      ownerIds: [personId(t, "bo@acme.test")],
    });
    expect([answer.status, answer.body]).toEqual([409, { error, code: "owners_changed" }]);
  });
});

describe("subject splits", () => {
  async function seeded() {
    const t = await team();
    const bo = token(t.team, "bo@acme.test");
    const visa = (
      await t.call("POST", "/items", bo, {
        id: clientId("i"),
        body: "Pay the visa invoice",
        urgent: false,
        clarifyingAreaId: null,
      })
    ).body.item;
    t.service.seedSplit({
      companyId: t.team.companyId,
      area: "Finance",
      children: [
        { name: "Visas", owners: ["bo@acme.test"], itemIds: [visa.id] },
        { name: "Hotels", owners: ["cy@acme.test"] },
      ],
    });
    return { ...t, bo, visa };
  }

  it("shows the split to the subject's owners and admins only", async () => {
    const { team: t, call, bo } = await seeded();
    const names = async (email: string) =>
      (await call("GET", "/sync?since=-1", token(t, email))).body.subjectSplits.map(
        (s: { children: { name: string }[] }) => s.children.map((c) => c.name),
      );
    expect(await names("bo@acme.test")).toEqual([["Visas", "Hotels"]]);
    expect(await names("ada@acme.test")).toEqual([["Visas", "Hotels"]]);
    expect(await names("cy@acme.test")).toEqual([]);
    expect(await names("col@acme.test")).toEqual([]);
    expect(bo).toBeTruthy();
  });

  it("accepting one sub-subject creates it under the subject with its work and keeps the other suggested", async () => {
    const { team: t, call, service, bo, visa } = await seeded();
    const finance = areaId(t, "Finance");
    const answer = await call("POST", "/areas/split/accept", bo, { areaId: finance, name: "Visas" });
    expect(answer.body).toEqual({ created: 1 });
    const visas = service.state.areas.find((a) => a.name === "Visas")!;
    expect(visas).toMatchObject({ parentId: finance, ownerIds: [personId(t, "bo@acme.test")] });
    expect(service.state.items.get(visa.id)?.areaId).toBe(visas.id);
    const pull = await call("GET", "/sync?since=-1", bo);
    expect(pull.body.subjectSplits).toEqual([
      {
        areaId: finance,
        children: [{ name: "Hotels", itemIds: [], ownerIds: [personId(t, "cy@acme.test")] }],
        source: "basic",
        like: null,
        accepted: ["Visas"],
      },
    ]);
    await call("POST", "/areas/split/dismiss", bo, { areaId: finance });
    expect((await call("GET", "/sync?since=-1", bo)).body.subjectSplits).toEqual([]);
    expect((await call("POST", "/areas/split/accept", bo, { areaId: finance })).status).toBe(404);
  });
});

describe("placements", () => {
  it("answers every placement in the one shared shape", async () => {
    const { team: t, call } = await team();
    const cy = token(t, "cy@acme.test");
    const made = (await call("POST", "/placement/submit", cy, { areaIds: [areaId(t, "Finance")] })).body.suggestions;
    expect(made).toHaveLength(1);
    expect(Object.keys(made[0]).sort()).toEqual(
      [
        "approverIds",
        "areaId",
        "areaName",
        "companyId",
        "createdAt",
        "decidedAt",
        "decidedById",
        "id",
        "kind",
        "personId",
        "status",
        "text",
        "title",
      ].sort(),
    );
    expect(made[0]).toMatchObject({
      kind: "existing",
      areaName: "Finance",
      status: "pending",
      approverIds: [personId(t, "bo@acme.test")],
    });
    const decided = await call("POST", `/placement/${made[0].id}/accept`, token(t, "bo@acme.test"), {
      asCoOwner: true,
    });
    expect(decided.body.placement).toMatchObject({ id: made[0].id, status: "accepted" });
    const finance = (await call("GET", "/map", cy)).body.areas.find((a: { name: string }) => a.name === "Finance");
    expect(finance.ownerIds).toEqual([personId(t, "bo@acme.test"), personId(t, "cy@acme.test")]);
  });
});
