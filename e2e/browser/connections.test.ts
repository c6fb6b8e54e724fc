// The AI-app consent page and the agents section in Chromium against the local service: nothing is granted on
// load, only the button that names the app allows it; a signed-out person is sent to sign in with the request
// kept for the way back; agents' runs from the pull show on the Connections page as plain text.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { seedAgentRun, seedAiAppRequest } from "../service/agents";
import { acme, FACILITIES, FINANCE, GENERAL } from "../acme";
import { injectTestBridge } from "./inject-bridge";
import { fetchFresh, freshRecord, seedSignIn, useBrowserSuite } from "./support";

describe("AI apps and agents against the local service", () => {
  const suite = useBrowserSuite({
    seed: acme({
      areas: [
        { ...FACILITIES, aliases: ["chairs", "desks", "projector"] },
        { ...FINANCE, aliases: ["invoice"] },
        GENERAL,
      ],
    }),
    portAttempts: 200,
  });

  async function page(email: string | null, width = 1440, height = 900): Promise<Page> {
    const context = await suite.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    await injectTestBridge(page);
    const person = email ? suite.team.people.find((p) => p.email === email)! : null;
    if (person) {
      const session = {
        token: person.token,
        companyId: suite.team.companyId,
        personId: person.id,
        expiresAt: "2999-01-01T00:00:00.000Z",
      };
      await seedSignIn(page, session, freshRecord(person.id, new Date().toISOString(), "Europe/Stockholm"));
    }
    return page;
  }

  const answers = (id: string) => suite.service.requests().filter((r) => r.path.startsWith(`/ai-apps/requests/${id}/`));

  it("names the requesting app and sends nothing until its button is clicked", async () => {
    const { id } = seedAiAppRequest(suite.service.state, { appName: "Desk Copilot", companyId: suite.team.companyId });
    const p = await page("bo@acme.test");
    await p.goto(`${suite.client.origin}/connect?request=${id}`);
    await p.getByRole("heading", { name: "Desk Copilot asks to act for you in Acme." }).waitFor();
    // Reading the request is all the page did on load.
    const reads = suite.service.requests().filter((r) => r.path.startsWith("/ai-apps/"));
    expect(reads.length).toBeGreaterThan(0);
    expect(reads.every((r) => r.method === "GET" && r.path === `/ai-apps/requests/${id}`)).toBe(true);
    await p.reload();
    await p.getByRole("button", { name: "Allow Desk Copilot" }).waitFor();
    expect(answers(id)).toEqual([]);
    expect(suite.service.state.aiAppRequests.get(id)!.status).toBe("pending");

    await p.getByRole("button", { name: "Allow Desk Copilot" }).click();
    await p.getByText("Desk Copilot is connected. You can close this page.").waitFor();
    expect(answers(id).map((r) => r.method + " " + r.path)).toEqual([`POST /ai-apps/requests/${id}/approve`]);
    expect(suite.service.state.aiAppRequests.get(id)).toMatchObject({
      status: "approved",
      decidedBy: { personId: suite.team.people[1]!.id },
    });
  });

  it("declines on Deny, and says a request that is gone is no longer available", async () => {
    const { id } = seedAiAppRequest(suite.service.state, { appName: "Desk Copilot" });
    const p = await page("ada@acme.test");
    await p.goto(`${suite.client.origin}/connect?request=${id}`);
    await p.getByRole("button", { name: "Deny" }).click();
    await p.getByText("The request was declined. You can close this page.").waitFor();
    expect(suite.service.state.aiAppRequests.get(id)!.status).toBe("denied");
    await p.goto(`${suite.client.origin}/connect?request=air_unknown`);
    await p.getByText("This request is missing or no longer available.").waitFor();
    expect(await p.getByRole("button", { name: /Allow/ }).count()).toBe(0);
  });

  it("signed out, keeps the request for the way back and sends the person to sign in at /", async () => {
    const { id } = seedAiAppRequest(suite.service.state, { appName: "Desk Copilot" });
    const p = await page(null);
    await p.goto(`${suite.client.origin}/connect?request=${id}`);
    await p.getByText("Sign in to Orvanet to answer this request.").waitFor();
    expect(suite.service.requests().filter((r) => r.path.startsWith("/ai-apps/"))).toEqual([]);
    await p.getByRole("button", { name: "Sign in" }).click();
    await p.waitForURL(`${suite.client.origin}/`);
    expect(await p.evaluate(() => sessionStorage.getItem("orvanet.connect-return"))).toBe(id);
    expect(suite.service.state.aiAppRequests.get(id)!.status).toBe("pending");
  });

  it("shows the agents' runs from the pull on Connections, as plain text", async () => {
    const bo = suite.team.people.find((p) => p.email === "bo@acme.test")!;
    const made = await fetchFresh(`${suite.service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify({
        id: "i_01J0000000000000000000000A",
        body: "The projector in room 4 flickers",
        urgent: false,
        clarifyingAreaId: null,
      }),
    });
    expect(made.status).toBe(200);
    seedAgentRun(suite.service.state, {
      itemId: "i_01J0000000000000000000000A",
      agentName: "Helpdesk agent",
      status: "review",
      summary: "<img src=x onerror=alert(1)>Swapped the lamp",
    });
    const p = await page("bo@acme.test");
    await p.goto(suite.client.origin + "/");
    await p.getByRole("tab", { name: "My queue" }).waitFor();
    await p.getByRole("navigation", { name: "Places" }).getByRole("button", { name: "Connections" }).click();
    const run = p.getByRole("article", { name: "Helpdesk agent: The projector in room 4 flickers" });
    await run.waitFor();
    expect(await run.textContent()).toContain("<img src=x onerror=alert(1)>Swapped the lamp");
    expect(await run.textContent()).toContain("Waiting for review");
    expect(await p.locator(".connections-run img").count()).toBe(0);
  });

  it("from Ask AI, shows Connections scrolled to the agents section", async () => {
    const ada = suite.team.people.find((p) => p.email === "ada@acme.test")!;
    for (let n = 0; n < 20; n++) {
      const id = `i_01J00000000000000000000${String(n).padStart(3, "0")}`;
      const made = await fetchFresh(`${suite.service.url}/items`, {
        method: "POST",
        headers: { "content-type": "application/json", authorization: `Bearer ${ada.token}` },
        body: JSON.stringify({ id, body: `Chairs for room ${n} wobble`, urgent: false, clarifyingAreaId: null }),
      });
      expect(made.status).toBe(200);
      seedAgentRun(suite.service.state, {
        id: `r${n}`,
        itemId: id,
        agentName: `Facilities agent ${n}`,
        status: "done",
        summary: "Ordered two new chairs.",
      });
    }
    const p = await page("ada@acme.test", 1024, 600);
    await p.goto(suite.client.origin + "/");
    await p.getByRole("tab", { name: "My queue" }).waitFor();
    await p.getByRole("button", { name: "Ask AI" }).click();
    await p.getByRole("dialog", { name: "Ask AI" }).getByRole("button", { name: "Open Connections" }).click();
    await p.getByRole("article", { name: "Facilities agent 0: Chairs for room 0 wobble" }).waitFor();
    // The section's top comes to the top of the page's scrolling body.
    await p.waitForFunction(() => {
      const anchor = document.getElementById("ai-agents");
      const body = anchor?.closest(".ui-page__body");
      if (!anchor || !body) return false;
      return body.scrollTop > 0 && Math.abs(anchor.getBoundingClientRect().top - body.getBoundingClientRect().top) < 40;
    });
    expect(await p.getByRole("dialog", { name: "Ask AI" }).count()).toBe(0);
  });
});
