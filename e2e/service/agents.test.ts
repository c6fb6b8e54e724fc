import { afterEach, describe, expect, it } from "vitest";
import { seedAgentRun, seedAiAppRequest } from "./agents";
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

const create = (body: string, extra: Record<string, unknown> = {}) => ({
  id: clientId("i"),
  body,
  urgent: false,
  clarifyingAreaId: null,
  ...extra,
});

describe("agent runs in the pull", () => {
  it("carries the runs on items the person may read and that are not private, with their fields as given", async () => {
    const { team: t, call, service } = await team();
    const bo = token(t, "bo@acme.test");
    const laptop = (await call("POST", "/items", bo, create("The laptop screen flickers"))).body.item;
    const invoice = (
      await call("POST", "/items", token(t, "cy@acme.test"), create("Please pay the invoice from Norrland"))
    ).body.item;
    const own = (await call("POST", "/items", bo, create("My own reminder", { visibility: "private" }))).body.item;
    expect([laptop.areaId, invoice.areaId, own.visibility]).toEqual([
      areaId(t, "IT support"),
      areaId(t, "Finance"),
      "private",
    ]);
    seedAgentRun(service.state, {
      itemId: laptop.id,
      agentName: "Helpdesk agent",
      status: "review",
      summary: "<b>Restarted</b>",
    });
    seedAgentRun(service.state, { itemId: invoice.id, agentName: "Ledger agent", status: "done" });
    seedAgentRun(service.state, { itemId: own.id, agentName: "Notes agent", status: "done" });

    const runsOf = async (email: string) => (await call("GET", "/sync?since=-1", token(t, email))).body.agentRuns;
    const ids = async (email: string) => ((await runsOf(email)) as { itemId: string }[]).map((r) => r.itemId);
    // Bo sent the laptop item and owns Finance; his private item has no runs for anyone, him included.
    expect(await runsOf("bo@acme.test")).toEqual([
      { itemId: laptop.id, agentName: "Helpdesk agent", status: "review", summary: "<b>Restarted</b>" },
      { itemId: invoice.id, agentName: "Ledger agent", status: "done" },
    ]);
    // The collaborator reads IT support only.
    expect(await ids("col@acme.test")).toEqual([laptop.id]);
  });

  it("refuses a run on an item the service does not hold", async () => {
    const { service } = await team();
    expect(() => seedAgentRun(service.state, { itemId: "i_missing", status: "done" })).toThrow();
  });
});

describe("an AI app asking to act for a person", () => {
  it("names the app and the person's company, and changes nothing until the person answers", async () => {
    const { team: t, call, service } = await team();
    const { id } = seedAiAppRequest(service.state, { appName: "Desk Copilot", companyId: t.companyId });
    const ada = token(t, "ada@acme.test");
    for (let i = 0; i < 2; i++) {
      const read = await call("GET", `/ai-apps/requests/${id}`, ada);
      expect([read.status, read.body.request]).toEqual([
        200,
        { id, appName: "Desk Copilot", companyName: "Acme", status: "pending" },
      ]);
    }
    const approved = await call("POST", `/ai-apps/requests/${id}/approve`, ada);
    expect([approved.status, approved.body.request.status]).toEqual([200, "approved"]);
    // Asking again is the same answer; the other choice is refused.
    expect((await call("POST", `/ai-apps/requests/${id}/approve`, ada)).status).toBe(200);
    expect((await call("POST", `/ai-apps/requests/${id}/deny`, ada)).body.code).toBe("already_answered");
  });

  it.each([
    ["without a sign-in", null, "GET", ""],
    ["without a sign-in", null, "POST", "/approve"],
    ["for an unknown request", "ada@acme.test", "GET", ""],
    ["for an unknown request", "ada@acme.test", "POST", "/deny"],
  ])("refuses %s (%s %s)", async (_what, email, method, suffix) => {
    const { team: t, call, service } = await team();
    const known = seedAiAppRequest(service.state, { appName: "Desk Copilot" }).id;
    const id = email === null ? known : "air_unknown";
    const answer = await call(method, `/ai-apps/requests/${id}${suffix}`, email === null ? undefined : token(t, email));
    expect(answer.status).toBe(email === null ? 401 : 404);
    expect(service.state.aiAppRequests.get(known)!.status).toBe("pending");
  });

  it("keeps a request from another company's people and from anyone but the person who answered it", async () => {
    const { team: t, call, service } = await team();
    const other = service.seed({ company: { name: "Beta" }, people: [{ name: "Eve Else", email: "eve@beta.test" }] });
    const eve = other.people[0]!.token;
    const acmeOnly = seedAiAppRequest(service.state, { appName: "Desk Copilot", companyId: t.companyId }).id;
    expect((await call("GET", `/ai-apps/requests/${acmeOnly}`, eve)).status).toBe(404);
    expect((await call("POST", `/ai-apps/requests/${acmeOnly}/approve`, eve)).status).toBe(404);

    const open = seedAiAppRequest(service.state, { appName: "Desk Copilot" }).id;
    expect((await call("POST", `/ai-apps/requests/${open}/deny`, token(t, "bo@acme.test"))).body.request.status).toBe(
      "denied",
    );
    expect((await call("GET", `/ai-apps/requests/${open}`, token(t, "cy@acme.test"))).status).toBe(404);
    expect((await call("POST", `/ai-apps/requests/${open}/approve`, eve)).status).toBe(404);
    expect(service.state.aiAppRequests.get(open)!.status).toBe("denied");
  });
});
