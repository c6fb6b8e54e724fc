import { afterEach, describe, expect, it } from "vitest";
import type { ServiceHandle } from "./server";
import { areaId, clientId, token, withTeam } from "./testkit";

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

function create(body: string, extra: Record<string, unknown> = {}) {
  return { id: clientId("i"), body, urgent: false, clarifyingAreaId: null, ...extra };
}

describe("GET /items/:itemId", () => {
  it("answers one readable item with all its events, another person's operation ids left out", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const cy = token(t, "cy@acme.test");
    const item = (await call("POST", "/items", bo, create("The laptop screen flickers"))).body.item;
    const opId = clientId("op");
    await call("POST", "/ops", bo, {
      ops: [
        {
          id: opId,
          itemId: item.id,
          kind: "reply",
          payload: { body: "Still broken" },
          clientAt: new Date().toISOString(),
        },
      ],
    });

    const own = await call("GET", `/items/${item.id}`, bo);
    expect(own.status).toBe(200);
    expect(own.body.item.id).toBe(item.id);
    expect(own.body.item.version).toBeGreaterThan(item.version);
    expect(own.body.events.every((e: { itemId: string }) => e.itemId === item.id)).toBe(true);
    const reply = own.body.events.find((e: { kind: string }) => e.kind === "reply");
    expect(reply.data.operationId).toBe(opId);

    const other = await call("GET", `/items/${item.id}`, cy);
    expect(other.status).toBe(200);
    expect(other.body.events.map((e: { id: string }) => e.id)).toEqual(
      own.body.events.map((e: { id: string }) => e.id),
    );
    expect(other.body.events.find((e: { kind: string }) => e.kind === "reply").data.operationId).toBeUndefined();
  });

  it("answers the same 404 for an unknown id, an item the person may not read and another company's item", async () => {
    const { service, team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const col = token(t, "col@acme.test");
    const finance = (
      await call("POST", "/items", bo, create("Please pay the invoice", { clarifyingAreaId: areaId(t, "Finance") }))
    ).body.item;
    const other = service.seed({
      company: { name: "Elsewhere" },
      people: [{ name: "Eve", email: "eve@else.test", isAdmin: true }],
      areas: [{ name: "General", owners: ["eve@else.test"], catchAll: true }],
    });
    const eve = other.people[0]!.token;

    const cases: [string, string | undefined, string][] = [
      ["unknown id", bo, "i_00000000000000000000000000"],
      ["outside a collaborator's subjects", col, finance.id],
      ["another company", eve, finance.id],
    ];
    for (const [what, as, id] of cases) {
      const answer = await call("GET", `/items/${id}`, as);
      expect({ what, status: answer.status, code: answer.body.code }).toEqual({ what, status: 404, code: "not_found" });
      expect(JSON.stringify(answer.body)).not.toContain("invoice");
    }
    expect((await call("GET", `/items/${finance.id}`)).status).toBe(401);
  });
});
