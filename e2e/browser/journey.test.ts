// A request sent from the Box at 1024 px travels to its subject on the Subjects map in Chromium: the Box steps
// aside, the receipt is docked over the map, the route ends in the subject the service chose, and opening another
// item ends the journey while the request stays sent.
import AxeBuilder from "@axe-core/playwright";
import { existsSync } from "node:fs";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { startService, type ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { injectTestBridge, type TestBridge } from "./inject-bridge";
import { buildClient, removeBuild, serveClient, type ServedClient } from "./served-client";

const CHROMIUM = "/usr/bin/chromium";
const FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const API = "http://localhost:8080";
const START = Date.parse("2026-10-01T00:00:00.000Z");

const workspace = (companyId: string, personId: string) => `orvanet-workspace-v1:${JSON.stringify([API, companyId, personId])}`;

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
    routingLearning: [],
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

describe.skipIf(!existsSync(CHROMIUM))("the message journey on the Subjects map", () => {
  let client: ServedClient;
  let browser: Browser;
  let service: ServiceHandle;
  let team: Seeded;
  const contexts: BrowserContext[] = [];
  let offset = 0;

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
    offset = Date.now() - START;
    service = await onServicePort(() => startService({ port: 8080, host: "127.0.0.1", now: () => Date.now() - offset }));
    team = service.seed({
      company: { name: "Acme", timezone: "Australia/Sydney" },
      people: [
        { name: "Ada Admin", email: "ada@acme.test", isAdmin: true, joined: true },
        { name: "Bo Books", email: "bo@acme.test", joined: true },
      ],
      areas: [
        { name: "Finance", aliases: ["invoice", "invoices", "billing"], owners: ["bo@acme.test"] },
        { name: "General", owners: ["ada@acme.test"], catchAll: true },
      ],
    });
  });
  afterEach(async () => {
    for (const context of contexts.splice(0)) await context.close();
    await service?.close();
  });

  async function signedIn(email: string, width: number): Promise<{ page: Page; bridge: TestBridge }> {
    const person = team.people.find((p) => p.email === email)!;
    const context = await browser.newContext({ viewport: { width, height: 800 } });
    contexts.push(context);
    const page = await context.newPage();
    await page.clock.setSystemTime(new Date(Date.now() - offset));
    const bridge = await injectTestBridge(page);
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
    return { page, bridge };
  }

  it("at 1024 px the Box closes, the request travels to its subject with the receipt docked, and another item ends it", async () => {
    const { page, bridge } = await signedIn("ada@acme.test", 1024);
    // Another request to open later, sent as another device would.
    await bridge.send("open-box", null);
    const box = page.getByRole("dialog", { name: "New request" });
    await box.getByRole("textbox", { name: "What do you need?" }).fill("Please pay the overdue invoice from Nordlys");
    await box.getByRole("button", { name: "Send" }).click();

    await expect.poll(() => box.isVisible(), { timeout: 15_000 }).toBe(false);
    const frame = page.locator("main.frame");
    await expect.poll(() => frame.locator("[data-place]").first().getAttribute("data-place")).toBe("subjects");
    const docked = page.locator(".box-receipt--docked");
    await expect.poll(() => docked.getByText("Please pay the overdue invoice from Nordlys").isVisible()).toBe(true);
    // The service routes it to Finance: the route ends there and the chip arrives.
    const route = page.getByRole("list", { name: "Route of this request" });
    await expect.poll(() => route.getByText("Finance").isVisible(), { timeout: 30_000 }).toBe(true);
    await expect.poll(() => page.getByText("Arrived in Finance").isVisible(), { timeout: 15_000 }).toBe(true);
    await expect.poll(() => docked.getByText("With Bo Books · Finance").isVisible(), { timeout: 20_000 }).toBe(true);
    const findings = (await new AxeBuilder({ page }).include(".subjects").withTags(["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]).analyze()).violations
      .filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
    expect(findings).toEqual([]);

    // Opening an item from the top bar's search ends the journey; the request is sent all the same.
    await page.getByRole("searchbox", { name: "Search" }).fill("Nordlys");
    await page.locator(".frame-search__results").getByText("Please pay the overdue invoice from Nordlys").first().click();
    await expect.poll(() => frame.getAttribute("data-item")).not.toBe("");
    await expect.poll(() => docked.count()).toBe(0);
    await expect.poll(() => page.locator(".journey").count()).toBe(0);
    expect(service.state.items.size).toBe(1);
  });
});
