// The AI-app consent page and the agents section in Chromium against the local service: nothing is granted on
// load, only the button that names the app allows it; a signed-out person is sent to sign in with the request
// kept for the way back; agents' runs from the pull show on the Connections page as plain text.
import { existsSync } from "node:fs";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { seedAgentRun, seedAiAppRequest } from "../service/agents";
import { startService, type ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { injectTestBridge } from "./inject-bridge";
import { buildClient, removeBuild, serveClient, type ServedClient } from "./served-client";

const CHROMIUM = "/usr/bin/chromium";
const FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const API = "http://localhost:8080";

const workspace = (companyId: string, personId: string) => `orvanet-workspace-v1:${JSON.stringify([API, companyId, personId])}`;

function freshRecord(personId: string): string {
  return JSON.stringify({
    version: 1,
    apiOrigin: API,
    savedAt: new Date().toISOString(),
    meId: personId,
    companyName: "Acme",
    seenFirstRun: true,
    timezone: "Europe/Stockholm",
    cursor: 0,
    people: [],
    areas: [],
    items: [],
    events: [],
    pending: [],
    routingLearning: []
  });
}

// The client is built for the service's development origin; another suite may hold that port for a while.
async function retryOnPort<T>(start: () => Promise<T>): Promise<T> {
  for (let attempt = 0; ; attempt++) {
    try {
      return await start();
    } catch (error) {
      if (attempt >= 200 || (error as { code?: string }).code !== "EADDRINUSE") throw error;
      await new Promise((r) => setTimeout(r, 1000));
    }
  }
}

describe.skipIf(!existsSync(CHROMIUM))("AI apps and agents against the local service", () => {
  let client: ServedClient;
  let browser: Browser;
  let service: ServiceHandle;
  let team: Seeded;
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    const dist = await buildClient();
    client = await retryOnPort(() => serveClient(dist, 4173));
    browser = await chromium.launch({ executablePath: CHROMIUM, args: FLAGS });
  });
  afterAll(async () => {
    await browser?.close();
    await client?.close();
    if (client) removeBuild(client.dist);
  });
  beforeEach(async () => {
    service = await retryOnPort(() => startService({ port: 8080, host: "127.0.0.1" }));
    team = service.seed({
      company: { name: "Acme" },
      people: [
        { name: "Ada Admin", email: "ada@acme.test", isAdmin: true, joined: true },
        { name: "Bo Books", email: "bo@acme.test", joined: true }
      ],
      areas: [
        { name: "Facilities", aliases: ["chairs", "desks", "projector"], owners: ["ada@acme.test"] },
        { name: "Finance", aliases: ["invoice"], owners: ["bo@acme.test"] },
        { name: "General", owners: ["ada@acme.test"], catchAll: true }
      ]
    });
  });
  afterEach(async () => {
    for (const context of contexts.splice(0)) await context.close();
    await service?.close();
  });

  async function page(email: string | null, width = 1440, height = 900): Promise<Page> {
    const context = await browser.newContext({ viewport: { width, height } });
    contexts.push(context);
    const page = await context.newPage();
    await injectTestBridge(page);
    const person = email ? team.people.find((p) => p.email === email)! : null;
    if (person) {
      const session = { token: person.token, companyId: team.companyId, personId: person.id, expiresAt: "2999-01-01T00:00:00.000Z" };
      await page.addInitScript(
        ({ api, session, namespace, record }) => {
          if (sessionStorage.getItem("__seeded") !== null) return;
          sessionStorage.setItem("__seeded", "1");
          const test = (window as unknown as { __ORVANET_TEST__: { setSession(n: string, v: string): void; setStore(n: string, v: string): void } }).__ORVANET_TEST__;
          test.setSession(api, JSON.stringify(session));
          test.setStore(namespace, record);
        },
        { api: API, session, namespace: workspace(team.companyId, person.id), record: freshRecord(person.id) }
      );
    }
    return page;
  }

  const answers = (id: string) => service.requests().filter((r) => r.path.startsWith(`/ai-apps/requests/${id}/`));

  it("names the requesting app and sends nothing until its button is clicked", async () => {
    const { id } = seedAiAppRequest(service.state, { appName: "Desk Copilot", companyId: team.companyId });
    const p = await page("bo@acme.test");
    await p.goto(`${client.origin}/connect?request=${id}`);
    await p.getByRole("heading", { name: "Desk Copilot asks to act for you in Acme." }).waitFor();
    // Reading the request is all the page did on load.
    const reads = service.requests().filter((r) => r.path.startsWith("/ai-apps/"));
    expect(reads.length).toBeGreaterThan(0);
    expect(reads.every((r) => r.method === "GET" && r.path === `/ai-apps/requests/${id}`)).toBe(true);
    await p.reload();
    await p.getByRole("button", { name: "Allow Desk Copilot" }).waitFor();
    expect(answers(id)).toEqual([]);
    expect(service.state.aiAppRequests.get(id)!.status).toBe("pending");

    await p.getByRole("button", { name: "Allow Desk Copilot" }).click();
    await p.getByText("Desk Copilot is connected. You can close this page.").waitFor();
    expect(answers(id).map((r) => r.method + " " + r.path)).toEqual([`POST /ai-apps/requests/${id}/approve`]);
    expect(service.state.aiAppRequests.get(id)).toMatchObject({ status: "approved", decidedBy: { personId: team.people[1]!.id } });
  });

  it("declines on Deny, and says a request that is gone is no longer available", async () => {
    const { id } = seedAiAppRequest(service.state, { appName: "Desk Copilot" });
    const p = await page("ada@acme.test");
    await p.goto(`${client.origin}/connect?request=${id}`);
    await p.getByRole("button", { name: "Deny" }).click();
    await p.getByText("The request was declined. You can close this page.").waitFor();
    expect(service.state.aiAppRequests.get(id)!.status).toBe("denied");
    await p.goto(`${client.origin}/connect?request=air_unknown`);
    await p.getByText("This request is missing or no longer available.").waitFor();
    expect(await p.getByRole("button", { name: /Allow/ }).count()).toBe(0);
  });

  it("signed out, keeps the request for the way back and sends the person to sign in at /", async () => {
    const { id } = seedAiAppRequest(service.state, { appName: "Desk Copilot" });
    const p = await page(null);
    await p.goto(`${client.origin}/connect?request=${id}`);
    await p.getByText("Sign in to Orvanet to answer this request.").waitFor();
    expect(service.requests().filter((r) => r.path.startsWith("/ai-apps/"))).toEqual([]);
    await p.getByRole("button", { name: "Sign in" }).click();
    await p.waitForURL(`${client.origin}/`);
    expect(await p.evaluate(() => sessionStorage.getItem("orvanet.connect-return"))).toBe(id);
    expect(service.state.aiAppRequests.get(id)!.status).toBe("pending");
  });

  it("shows the agents' runs from the pull on Connections, as plain text", async () => {
    const bo = team.people.find((p) => p.email === "bo@acme.test")!;
    const made = await fetch(`${service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify({ id: "i_01J0000000000000000000000A", body: "The projector in room 4 flickers", urgent: false, clarifyingAreaId: null })
    });
    expect(made.status).toBe(200);
    seedAgentRun(service.state, { itemId: "i_01J0000000000000000000000A", agentName: "Helpdesk agent", status: "review", summary: "<img src=x onerror=alert(1)>Swapped the lamp" });
    const p = await page("bo@acme.test");
    await p.goto(client.origin + "/");
    await p.getByRole("tab", { name: "My queue" }).waitFor();
    await p.getByRole("navigation", { name: "Places" }).getByRole("button", { name: "Connections" }).click();
    const run = p.getByRole("article", { name: "Helpdesk agent: The projector in room 4 flickers" });
    await run.waitFor();
    expect(await run.textContent()).toContain("<img src=x onerror=alert(1)>Swapped the lamp");
    expect(await run.textContent()).toContain("Waiting for review");
    expect(await p.locator(".connections-run img").count()).toBe(0);
  });

  it("from Ask AI, shows Connections scrolled to the agents section", async () => {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    for (let n = 0; n < 20; n++) {
      const id = `i_01J00000000000000000000${String(n).padStart(3, "0")}`;
      const made = await fetch(`${service.url}/items`, {
        method: "POST",
        headers: { "content-type": "application/json", authorization: `Bearer ${ada.token}` },
        body: JSON.stringify({ id, body: `Chairs for room ${n} wobble`, urgent: false, clarifyingAreaId: null })
      });
      expect(made.status).toBe(200);
      seedAgentRun(service.state, { id: `r${n}`, itemId: id, agentName: `Facilities agent ${n}`, status: "done", summary: "Ordered two new chairs." });
    }
    const p = await page("ada@acme.test", 1024, 600);
    await p.goto(client.origin + "/");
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
