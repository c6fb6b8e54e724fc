// The top of My queue in Chromium against the local service: an administrator whose company's AI budget is paused
// for the day or the month sees the matching line above the work, a member does not; the setup list is theirs too.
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
const TODAY = "AI matching is paused until tomorrow: today’s limit is reached. Requests are matched the basic way meanwhile; nothing is lost.";
const MONTH = "AI matching has reached this month’s limit. Requests are matched the basic way until next month; nothing is lost.";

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
async function onServicePort<T>(start: () => Promise<T>): Promise<T> {
  for (let attempt = 0; ; attempt++) {
    try {
      return await start();
    } catch (error) {
      if (attempt >= 100 || (error as { code?: string }).code !== "EADDRINUSE") throw error;
      await new Promise((r) => setTimeout(r, 1000));
    }
  }
}

describe.skipIf(!existsSync(CHROMIUM))("the top of My queue", () => {
  let client: ServedClient;
  let browser: Browser;
  let service: ServiceHandle;
  let team: Seeded;
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    const dist = await buildClient();
    client = await onServicePort(() => serveClient(dist, 4173));
    browser = await chromium.launch({ executablePath: CHROMIUM, args: FLAGS });
  });
  afterAll(async () => {
    await browser?.close();
    await client?.close();
    if (client) removeBuild(client.dist);
  });
  beforeEach(async () => {
    service = await onServicePort(() => startService({ port: 8080, host: "127.0.0.1" }));
    team = service.seed({
      company: { name: "Acme", timezone: "Europe/Stockholm" },
      people: [
        { name: "Ada Admin", email: "ada@acme.test", isAdmin: true, joined: true },
        { name: "Bo Books", email: "bo@acme.test", joined: true }
      ],
      areas: [
        { name: "Finance", aliases: ["invoice"], owners: ["bo@acme.test"] },
        { name: "General", owners: ["ada@acme.test"], catchAll: true }
      ]
    });
  });
  afterEach(async () => {
    for (const context of contexts.splice(0)) await context.close();
    await service?.close();
  });

  async function queueOf(email: string): Promise<Page> {
    const person = team.people.find((p) => p.email === email)!;
    const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    contexts.push(context);
    const page = await context.newPage();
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

  it("shows an administrator the line of the day's or the month's pause, and a member neither", async () => {
    for (const [reason, line, other] of [["day", TODAY, MONTH], ["month", MONTH, TODAY]] as const) {
      service.state.aiBudget.set(team.companyId, { paused: true, reason });
      const admin = await queueOf("ada@acme.test");
      await admin.getByText(line).waitFor({ timeout: 20_000 });
      expect(await admin.getByText(other).count()).toBe(0);
      // The administrator's setup list stands there too; the line comes first.
      await admin.getByRole("heading", { name: "Set up Acme" }).waitFor();
      const order = await admin.locator(".queue-above").evaluate((el) => Array.from(el.children).map((c) => c.className));
      expect(order[0]).toContain("queue-above__pause");

      const member = await queueOf("bo@acme.test");
      await member.getByRole("tab", { name: "My queue" }).waitFor();
      // The member's record has loaded (their subject is there) and still no line or setup list.
      await member.getByText("Nothing needs you right now.").or(member.locator(".queue-card").first()).first().waitFor({ timeout: 20_000 });
      expect(await member.getByText(TODAY).count()).toBe(0);
      expect(await member.getByText(MONTH).count()).toBe(0);
      expect(await member.getByRole("heading", { name: "Set up Acme" }).count()).toBe(0);
    }
  });
});
