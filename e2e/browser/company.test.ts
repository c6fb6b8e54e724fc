// Shaping the company in Chromium against the local service: the owner editor's refusals, an owners conflict,
// archiving and restoring a subject, inviting and making an admin, and deciding a newcomer's placement.
import { existsSync } from "node:fs";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { startService, type ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { injectTestBridge } from "./inject-bridge";
import { buildClient, removeBuild, serveClient, type ServedClient } from "./served-client";

const CHROMIUM = "/usr/bin/chromium";
const FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const API = "http://localhost:8080";
// The browser's and the service's clock start here (a Thursday in Sydney), then run.
const START = Date.parse("2026-10-01T00:00:00.000Z");

const workspace = (companyId: string, personId: string) => `orvanet-workspace-v1:${JSON.stringify([API, companyId, personId])}`;

// A record that has seen the introduction, so the frame shows at once.
function freshRecord(personId: string): string {
  return JSON.stringify({
    version: 1,
    apiOrigin: API,
    savedAt: new Date(START).toISOString(),
    meId: personId,
    companyName: "Acme",
    seenFirstRun: true,
    timezone: "Australia/Sydney",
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
async function onServicePort(start: () => Promise<ServiceHandle>): Promise<ServiceHandle> {
  for (let attempt = 0; ; attempt++) {
    try {
      return await start();
    } catch (error) {
      if (attempt >= 100 || (error as { code?: string }).code !== "EADDRINUSE") throw error;
      await new Promise((r) => setTimeout(r, 1000));
    }
  }
}

describe.skipIf(!existsSync(CHROMIUM))("shaping the company against the local service", () => {
  let client: ServedClient;
  let browser: Browser;
  let service: ServiceHandle;
  let team: Seeded;
  const contexts: BrowserContext[] = [];
  let offset = 0;

  beforeAll(async () => {
    // The preview port is shared with the other browser suites: wait for it.
    const dist = await buildClient();
    for (let attempt = 0; ; attempt++) {
      try {
        client = await serveClient(dist, 4173);
        break;
      } catch (error) {
        if (attempt >= 200 || (error as { code?: string }).code !== "EADDRINUSE") throw error;
        await new Promise((r) => setTimeout(r, 1000));
      }
    }
    browser = await chromium.launch({ executablePath: CHROMIUM, args: FLAGS });
  });
  afterAll(async () => {
    await browser?.close();
    await client?.close();
    if (client) removeBuild(client.dist);
  });
  beforeEach(async () => {
    offset = Date.now() - START;
    service = await onServicePort(() => startService({ port: 8080, host: "127.0.0.1", now: () => Date.now() - offset }));
    team = service.seed({
      company: { name: "Acme", timezone: "Australia/Sydney" },
      people: [
        { name: "Ada Admin", email: "ada@acme.test", isAdmin: true, joined: true },
        { name: "Bo Books", email: "bo@acme.test", joined: true },
        { name: "Col Guest", email: "col@acme.test", membershipKind: "collaborator", access: [], joined: true }
      ],
      areas: [
        { name: "Finance", owners: ["bo@acme.test"] },
        { name: "Travel", owners: ["ada@acme.test"] },
        { name: "General", owners: ["ada@acme.test"], catchAll: true }
      ]
    });
  });
  afterEach(async () => {
    for (const context of contexts.splice(0)) await context.close();
    await service?.close();
  });

  const who = (email: string) => team.people.find((p) => p.email === email)!;
  const areaOf = (name: string) => team.areas.find((a) => a.name === name)!.id;

  async function signedIn(email: string): Promise<Page> {
    const person = who(email);
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    contexts.push(context);
    const page = await context.newPage();
    await page.clock.setSystemTime(new Date(Date.now() - offset));
    await injectTestBridge(page);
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
    await page.goto(client.origin + "/");
    await page.getByRole("tab", { name: "My queue" }).waitFor();
    return page;
  }

  const posts = (path: string) => service.requests().filter((r) => r.method === "POST" && r.path === path);
  const place = (page: Page, name: string) => page.getByRole("navigation", { name: "Places" }).getByRole("button", { name });

  async function ownerEditor(page: Page) {
    await place(page, "Subjects").click();
    await page.getByRole("button", { name: "Edit owners" }).first().click();
    await page.getByRole("heading", { name: "Owners", level: 1 }).waitFor();
  }

  function ownerRow(page: Page, subject: string) {
    return page.locator(".owners-row").filter({ has: page.locator(".owners-row__name", { hasText: new RegExp(`^${subject}$`) }) });
  }

  it("refuses a 61-character name, a case-variant sibling and a collaborator owner without access, sending nothing", async () => {
    const page = await signedIn("ada@acme.test");
    await ownerEditor(page);
    service.clearRequests();
    const add = page.locator("form.owners-add");
    await add.getByLabel("Subject name").fill("x".repeat(61));
    await add.getByRole("button", { name: "Add subject" }).click();
    await expect.poll(() => add.textContent()).toContain("Use a subject name of up to 60 characters and between 1 and 100 owners.");
    await add.getByLabel("Subject name").fill("fINANCE");
    await add.getByRole("button", { name: "Add subject" }).click();
    await expect.poll(() => add.textContent()).toContain("A subject with this name already exists in this group.");

    const travel = ownerRow(page, "Travel");
    await travel.getByLabel("Add owner").selectOption({ label: "Col Guest" });
    await travel.getByRole("button", { name: "Save owners" }).click();
    await expect.poll(() => travel.textContent()).toContain("Grant collaborators access to this subject before assigning ownership.");
    expect(posts("/areas")).toEqual([]);
    expect(posts("/areas/owner")).toEqual([]);
  });

  it("shows the service's conflict and the current owners when someone else changed them", async () => {
    const page = await signedIn("ada@acme.test");
    await ownerEditor(page);
    const travel = ownerRow(page, "Travel");
    await travel.getByLabel("Add owner").selectOption({ label: "Bo Books" });
    // Meanwhile someone else makes Bo the only owner of Travel; this device has not heard of it yet.
    const stored = service.state.areas.find((a) => a.id === areaOf("Travel"))!;
    stored.ownerIds = [who("bo@acme.test").id];
    stored.ownerId = who("bo@acme.test").id;
    service.clearRequests();
    await travel.getByRole("button", { name: "Save owners" }).click();
    await expect
      .poll(() => ownerRow(page, "Travel").textContent())
      .toContain("The owners of this subject changed. Review them and try again.");
    const order = service.requests().filter((r) => (r.method === "POST" && r.path === "/areas/owner") || (r.method === "GET" && r.path === "/map"));
    expect(order.map((r) => `${r.method} ${r.path}`).slice(0, 2)).toEqual(["POST /areas/owner", "GET /map"]);
    // The row now shows Bo alone: the service's owners.
    await expect.poll(() => ownerRow(page, "Travel").locator(".owners-chip").allTextContents()).toEqual([expect.stringContaining("Bo Books")]);
  });

  it("archives Travel off the map with its notice and restores it with its notice", async () => {
    const page = await signedIn("ada@acme.test");
    await place(page, "Subjects").click();
    const tree = page.getByRole("list", { name: "Subject tree" });
    await tree.getByRole("button", { name: /^Travel/ }).click();
    await page.locator(".subjects").getByRole("button", { name: "Archive", exact: true }).click();
    const dialog = page.getByRole("alertdialog", { name: "Archive “Travel”?" });
    await dialog.getByText("0 open requests and 0 finished requests.").waitFor();
    await dialog.getByRole("button", { name: "Archive subject" }).click();
    await page.getByText("Subject archived. Its conversations stay readable under Archived.").waitFor();
    expect(service.state.areas.find((a) => a.id === areaOf("Travel"))?.archivedAt).not.toBeNull();
    await expect.poll(() => tree.locator(".subjects-row--archived").allTextContents()).toEqual([expect.stringContaining("Travel")]);

    await tree.locator(".subjects-row--archived").click();
    await page.getByRole("button", { name: "Restore" }).click();
    await page.getByText("Restored. It is back on the map.").waitFor();
    await expect.poll(() => tree.locator(".subjects-row--archived").count()).toBe(0);
  });

  it("invites Dan, makes him admin with one request, and co-owns a placement off the line", async () => {
    const page = await signedIn("ada@acme.test");
    await place(page, "People").click();
    await page.getByRole("button", { name: "Add people" }).click();
    const dialog = page.getByRole("dialog", { name: "Invite people" });
    await dialog.getByLabel("E-mail addresses").fill("dan@example.com");
    await dialog.getByRole("button", { name: "Send invitations" }).click();
    await page.getByText("Invited 1 person.").waitFor();
    const list = page.getByRole("list", { name: "People" });
    await list.getByText("dan@example.com").waitFor();

    service.clearRequests();
    await list.getByRole("button", { name: "Actions for dan" }).click();
    await page.getByRole("menuitem", { name: "Make admin" }).click();
    await expect.poll(() => list.locator(".people-row", { hasText: "dan@example.com" }).textContent()).toContain("Admin");
    expect(posts("/people/admin")).toHaveLength(1);

    // Bo, a newcomer to Travel, asks to own it; Ada is its owner and approver.
    const submitted = await fetch(`${service.url}/placement/submit`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${who("bo@acme.test").token}` },
      body: JSON.stringify({ areaIds: [areaOf("Travel")] })
    });
    expect(submitted.status).toBe(200);
    await place(page, "Subjects").click();
    const decision = page.locator(".subjects-decision", { hasText: "Bo Books would like to own Travel" });
    await decision.waitFor({ timeout: 30_000 });
    service.clearRequests();
    await decision.getByRole("button", { name: "Co-own" }).click();
    await expect.poll(() => decision.count()).toBe(0);
    const accept = service.requests().filter((r) => r.method === "POST" && r.path.endsWith("/accept"));
    expect(accept.map((r) => JSON.parse(r.body))).toEqual([{ asCoOwner: true }]);
    expect(service.state.areas.find((a) => a.id === areaOf("Travel"))?.ownerIds).toEqual([who("ada@acme.test").id, who("bo@acme.test").id]);
  });
});
