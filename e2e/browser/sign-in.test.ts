// Getting in and changing company in Chromium with the stand-in bridge, against the local service: the e-mailed
// code through the screens, only known providers, a full device, switching, and signing out while the service
// hangs.
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { startService, type ServiceHandle } from "../service/main";
import type { Seeded } from "../service/seed";
import { injectTestBridge, type TestBridge } from "./inject-bridge";
import { buildClient, removeBuild, serveClient, type ServedClient } from "./served-client";
import { API, CHROMIUM, FLAGS, workspace } from "./support";

const SIGN_INS = `${API}#sign-ins-v1`;
const FRAME = ".frame";

describe("getting in and changing company", () => {
  let client: ServedClient;
  let browser: Browser;
  let service: ServiceHandle | undefined;
  let companies: Seeded[] = [];
  let solo: Seeded;
  let context: BrowserContext | undefined;

  beforeAll(async () => {
    client = await serveClient(await buildClient());
    // A port of its own: the client's calls to the development origin are forwarded to it.
    service = await startService({ host: "127.0.0.1", appOrigin: client.origin });
    // Ada works in five companies; in the first she owns a subject.
    companies = ["Acme", "Beta", "Gamma", "Delta", "Epsilon"].map((name) =>
      service!.seed({
        company: { name },
        people: [
          { name: "Ada Admin", email: "ada@example.com", isAdmin: true, joined: true },
          { name: "Bo Books", email: `bo@${name.toLowerCase()}.test`, joined: true },
        ],
        areas: [{ name: "Facilities", aliases: ["projector"], owners: ["ada@example.com"] }],
      }),
    );
    solo = service.seed({
      company: { name: "Solo" },
      people: [{ name: "Cy Solo", email: "cy@solo.test", isAdmin: true, joined: true }],
      areas: [{ name: "Everything", owners: ["cy@solo.test"] }],
    });
    browser = await chromium.launch({ executablePath: CHROMIUM, args: FLAGS });
  });
  afterAll(async () => {
    await browser?.close();
    await client?.close();
    if (client) removeBuild(client.dist);
    await service?.close();
  });
  afterEach(async () => {
    // The script first: it ends a hung answer, so closing the page waits on nothing.
    await fetch(`${service!.url}/__control/script`, { method: "DELETE" }).catch(() => {});
    await context?.unrouteAll({ behavior: "ignoreErrors" });
    await context?.close();
    context = undefined;
  });

  const ada = (company: Seeded) => company.people.find((p) => p.email === "ada@example.com")!;
  const signIn = (company: Seeded, name: string) => ({
    token: ada(company).token,
    companyId: company.companyId,
    personId: ada(company).id,
    expiresAt: "2999-01-01T00:00:00.000Z",
    companyName: name,
  });

  async function page(): Promise<{ page: Page; bridge: TestBridge }> {
    context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
    const cors = {
      "access-control-allow-origin": client.origin,
      "access-control-allow-headers": "content-type, authorization, x-orvanet-client",
      "access-control-allow-methods": "GET, POST, PATCH, PUT, DELETE, OPTIONS",
    };
    await context.route(`${API}/**`, async (route) => {
      const request = route.request();
      if (request.method() === "OPTIONS") return route.fulfill({ status: 204, headers: cors });
      const url = new URL(request.url());
      try {
        const response = await route.fetch({ url: service!.url + url.pathname + url.search, timeout: 0 });
        await route.fulfill({ response, headers: { ...response.headers(), ...cors } });
      } catch {
        await route.abort().catch(() => {});
      }
    });
    const tab = await context.newPage();
    const bridge = await injectTestBridge(tab);
    return { page: tab, bridge };
  }

  // A device already holding these companies (the first current), each opened before on this device.
  async function holding(
    names: string[],
    tokens: Record<string, string> = {},
  ): Promise<{ page: Page; bridge: TestBridge }> {
    const opened = await page();
    const held = names.map((name) => {
      const entry = signIn(
        companies.find((c) => c.companyId === companyIdOf(name))!,
        name,
      );
      return tokens[name] ? { ...entry, token: tokens[name] } : entry;
    });
    const records = held.map((entry) => ({
      namespace: workspace(entry.companyId, entry.personId),
      record: JSON.stringify({
        version: 1,
        apiOrigin: API,
        savedAt: new Date().toISOString(),
        meId: entry.personId,
        companyName: entry.companyName,
        seenFirstRun: true,
        cursor: 0,
        people: [],
        areas: [],
        items: [],
        events: [],
        pending: [],
        routingLearning: [],
      }),
    }));
    const { companyName: _name, ...current } = held[0]!;
    await opened.page.addInitScript(
      ({ current, list, records }) => {
        if (sessionStorage.getItem("__seeded") !== null) return;
        sessionStorage.setItem("__seeded", "1");
        window.__ORVANET_TEST__.setSession("http://localhost:8080", current);
        if (list) window.__ORVANET_TEST__.setSession("http://localhost:8080#sign-ins-v1", list);
        for (const r of records) window.__ORVANET_TEST__.setStore(r.namespace, r.record);
      },
      { current: JSON.stringify(current), list: held.length > 1 ? JSON.stringify(held) : null, records },
    );
    await opened.page.goto(client.origin + "/");
    await opened.page.waitForSelector(FRAME, { timeout: 30_000 });
    return opened;
  }

  function companyIdOf(name: string): string {
    const names = ["Acme", "Beta", "Gamma", "Delta", "Epsilon"];
    return companies[names.indexOf(name)]!.companyId;
  }

  const current = async (bridge: TestBridge) => {
    const text = (await bridge.sessions())[API];
    return text ? (JSON.parse(text) as { companyId: string }).companyId : null;
  };

  it("signs in with the e-mailed code through the screens: the company opens, then the introduction, then the frame", async () => {
    const { page: tab, bridge } = await page();
    await tab.goto(client.origin + "/");
    await tab.getByRole("heading", { name: "Sign in to Orvanet" }).waitFor({ timeout: 30_000 });
    service!.clearRequests();
    await tab.getByLabel("Work email").fill("cy@solo.test");
    await tab.getByRole("button", { name: "Email me a code" }).click();
    await tab.getByRole("heading", { name: "Check your email" }).waitFor();
    const link = service!.requests().find((r) => r.path === "/auth/link")!;
    // The request carried the desktop challenge; the verifier stayed in the vault.
    const asked = JSON.parse(link.body) as { email: string; desktop: { challenge: string; state: string } };
    expect(asked.email).toBe("cy@solo.test");
    expect(asked.desktop.challenge).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(JSON.parse((await bridge.sessions())[`${API}#desktop-sign-in-v1`]!)).toMatchObject({
      email: "cy@solo.test",
      state: asked.desktop.state,
    });

    const { code } = (await (await fetch(`${service!.url}/__control/code?email=cy@solo.test`)).json()) as {
      code: string;
    };
    // The first pull fails once, so the company is seen opening.
    service!.script("GET", "/sync", [{ status: 503 }]);
    await tab.getByLabel("Six-digit code").fill("000000" === code ? "111111" : "000000");
    await tab.getByRole("button", { name: "Sign in" }).click();
    await expect.poll(() => tab.getByRole("alert").first().textContent()).toContain("That code is not right.");
    expect((await bridge.sessions())[API]).toBeUndefined();

    await tab.getByLabel("Six-digit code").fill(code);
    await tab.getByRole("button", { name: "Sign in" }).click();
    await tab.getByRole("heading", { name: "Opening your company" }).waitFor({ timeout: 20_000 });
    const redeem = service!
      .requests()
      .filter((r) => r.path === "/auth/redeem")
      .at(-1)!;
    expect(JSON.parse(redeem.body)).toMatchObject({
      email: "cy@solo.test",
      code,
      desktop: { verifier: expect.any(String), state: asked.desktop.state },
    });
    const stored = JSON.parse((await bridge.sessions())[API]!) as {
      companyId: string;
      personId: string;
      token: string;
    };
    expect((await bridge.sessions())[`${API}#desktop-sign-in-v1`]).toBeUndefined();

    // A never-introduced founder who owns a subject: the introduction, then the frame.
    await tab.getByRole("heading", { name: "Welcome to Solo" }).waitFor({ timeout: 20_000 });
    await tab.getByRole("button", { name: "Next" }).click();
    await tab.getByRole("button", { name: "Next" }).click();
    await tab.getByRole("button", { name: "Start working" }).click();
    await tab.waitForSelector(FRAME, { timeout: 20_000 });
    // One live session for this person: the one the device keeps (the seed's own token aside).
    const cy = service!.state.people.find((p) => p.email === "cy@solo.test")!;
    const seeded = new Set(solo.people.map((p) => p.token));
    const live = [...service!.state.sessions.values()].filter(
      (s) => s.personId === cy.id && !s.revoked && !seeded.has(s.token),
    );
    expect(live.map((s) => s.token)).toEqual([stored.token]);
  });

  it("offers only the providers it knows, opened in the system browser", async () => {
    await fetch(`${service!.url}/__control/providers`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ oauth: ["google", "../admin", "github"] }),
    });
    try {
      const { page: tab, bridge } = await page();
      await tab.goto(client.origin + "/");
      await tab.getByRole("heading", { name: "Sign in to Orvanet" }).waitFor({ timeout: 30_000 });
      const buttons = await tab.getByRole("button", { name: /^Continue with/ }).allTextContents();
      expect(buttons).toEqual(["Continue with Google"]);
      await tab.getByRole("button", { name: "Continue with Google" }).click();
      await expect.poll(() => bridge.opened()).toEqual([`${API}/auth/google?chooser=1`]);
    } finally {
      await fetch(`${service!.url}/__control/providers`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ oauth: [] }),
      });
    }
  });

  it("holds five companies: no way to add one, and switching reloads into the chosen one", async () => {
    const { page: tab, bridge } = await holding(["Acme", "Beta", "Gamma", "Delta", "Epsilon"]);
    await tab.keyboard.press("Control+.");
    const menu = tab.getByRole("dialog", { name: "Companies" });
    await menu.waitFor();
    expect(await menu.getByRole("button", { name: "Add a company" }).count()).toBe(0);
    expect(await menu.textContent()).toContain("This device already holds 5 companies. Sign out of one first.");
    await menu.getByRole("button", { name: "Gamma" }).click();
    await expect.poll(() => current(bridge)).toBe(companyIdOf("Gamma"));
    await tab.waitForSelector(FRAME, { timeout: 30_000 });
    const list = JSON.parse((await bridge.sessions())[SIGN_INS]!) as { companyId: string }[];
    expect(list[0]!.companyId).toBe(companyIdOf("Gamma"));
    expect(list).toHaveLength(5);
  });

  it("drops a held sign-in whose token the service refuses, and the company menu no longer offers it", async () => {
    // Beta's sign-in ended elsewhere: the service no longer knows its token.
    const { page: tab, bridge } = await holding(["Acme", "Beta", "Gamma"], { Beta: "ended".padEnd(40, "x") });
    const held = async () =>
      (JSON.parse((await bridge.sessions())[SIGN_INS] ?? "[]") as { companyId: string }[]).map((e) => e.companyId);
    await expect.poll(held, { timeout: 10_000 }).toEqual([companyIdOf("Acme"), companyIdOf("Gamma")]);
    await tab.keyboard.press("Control+.");
    const menu = tab.getByRole("dialog", { name: "Companies" });
    await menu.waitFor();
    expect(await menu.getByRole("button", { name: "Gamma" }).count()).toBe(1);
    expect(await menu.getByRole("button", { name: "Beta" }).count()).toBe(0);
  });

  it("signs out while the service hangs, into the next held company, and the current entry is gone", async () => {
    const { page: tab, bridge } = await holding(["Acme", "Beta"]);
    service!.script("POST", "/auth/signout", [{ hang: true }]);
    await tab.keyboard.press("Control+,");
    const sheet = tab.getByRole("dialog", { name: "Settings" });
    await sheet.waitFor();
    await sheet.getByRole("tab", { name: "Account" }).click();
    await sheet.getByRole("button", { name: "Sign out on this device" }).click();
    // While the change runs the page takes no input.
    await expect.poll(() => tab.evaluate(() => document.body.hasAttribute("inert"))).toBe(true);
    await expect.poll(() => current(bridge), { timeout: 10_000 }).toBe(companyIdOf("Beta"));
    await tab.waitForSelector(FRAME, { timeout: 30_000 });
    expect((await bridge.sessions())[SIGN_INS]).toBeUndefined();
    expect(service!.requests().some((r) => r.path === "/auth/signout")).toBe(true);
  });
});
