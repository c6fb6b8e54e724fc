// The Progress place in Chromium against the local service: its figures and lists from the synced work, opening a
// finished request fetches it and shows its page, and offline the page says why it cannot open one.
import AxeBuilder from "@axe-core/playwright";
import { existsSync } from "node:fs";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { startService, type ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { clientId } from "../service/testkit";
import { injectTestBridge } from "./inject-bridge";
import { buildClient, removeBuild, serveClient, type ServedClient } from "./served-client";

const CHROMIUM = "/usr/bin/chromium";
const FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const API = "http://localhost:8080";
const OFFLINE_TEXT = "You are offline. Opening a request needs a connection to the service; try again once Orvanet is connected.";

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

describe.skipIf(!existsSync(CHROMIUM))("the Progress place", () => {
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
        { name: "Finance", aliases: ["invoice", "invoices", "billing"], owners: ["bo@acme.test"] },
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

  async function call(email: string, path: string, body: unknown): Promise<any> {
    const res = await fetch(`${service.url}${path}`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${who(email).token}` },
      body: JSON.stringify(body)
    });
    return res.json();
  }

  /** A request Ada sends into Finance that Bo finishes, with a reply on the way. */
  async function finished(body: string): Promise<string> {
    const { item } = await call("ada@acme.test", "/items", { id: clientId("i"), body, visibility: "public", urgent: false, clarifyingAreaId: areaOf("Finance") });
    const at = new Date().toISOString();
    await call("bo@acme.test", "/ops", { ops: [{ id: clientId("op"), itemId: item.id, kind: "reply", payload: { body: "Paid today." }, clientAt: at }] });
    await call("bo@acme.test", "/ops", { ops: [{ id: clientId("op"), itemId: item.id, kind: "done", payload: { outcome: "Paid" }, clientAt: at }] });
    return item.id;
  }

  async function progressOf(email: string): Promise<Page> {
    const person = who(email);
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
    await page.getByRole("navigation", { name: "Places" }).getByRole("button", { name: "Progress" }).click();
    await page.getByRole("heading", { name: "Progress", level: 1 }).waitFor();
    return page;
  }

  const rowOf = (page: Page, body: string) => page.getByRole("button", { name: new RegExp(`^${body}`) });

  it("opens a finished request from its list by fetching it, and shows its page", async () => {
    const id = await finished("Please pay the invoice from Nordlys");
    const page = await progressOf("ada@acme.test");
    const row = rowOf(page, "Please pay the invoice from Nordlys");
    await row.waitFor({ timeout: 20_000 });
    // The figures count what was synced.
    const figure = (label: string) => page.locator(".progress-figure").filter({ hasText: label }).locator("dd");
    expect(await figure("Finished, last 7 days").textContent()).toBe("1");
    expect(await figure("Open now").textContent()).toBe("0");

    service.clearRequests();
    await row.click();
    await page.getByRole("button", { name: "Back to Progress" }).waitFor({ timeout: 20_000 });
    expect(service.requests().filter((r) => r.method === "GET" && r.path === `/items/${id}`)).toHaveLength(1);
    expect(await page.getByText("Paid today.").count()).toBeGreaterThan(0);

    await page.getByRole("button", { name: "Back to Progress" }).click();
    await page.getByRole("heading", { name: "Progress", level: 1 }).waitFor();
    const axe = await new AxeBuilder({ page }).include(".progress-page").analyze();
    expect(axe.violations.filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => v.id)).toEqual([]);
  });

  it("says why it cannot open a request while offline, and opens it once connected again", async () => {
    await finished("Please pay the invoice from Nordlys");
    const page = await progressOf("ada@acme.test");
    const row = rowOf(page, "Please pay the invoice from Nordlys");
    await row.waitFor({ timeout: 20_000 });

    await page.context().setOffline(true);
    await row.click();
    const alert = page.getByRole("alert").filter({ hasText: OFFLINE_TEXT });
    await alert.waitFor({ timeout: 20_000 });
    expect(await page.getByRole("button", { name: "Back to Progress" }).count()).toBe(0);
    expect(await page.locator('main[aria-label="Orvanet"]').getAttribute("data-item")).toBe("");

    await page.context().setOffline(false);
    // The connection comes back with the next pull; then the same row opens.
    const back = page.getByRole("button", { name: "Back to Progress" });
    await expect
      .poll(
        async () => {
          if (await back.isVisible()) return true;
          await row.click({ timeout: 2000 }).catch(() => {});
          return back.isVisible();
        },
        { timeout: 40_000, interval: 1000 }
      )
      .toBe(true);
  });
});
