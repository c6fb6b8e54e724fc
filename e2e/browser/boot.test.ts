// The served document and the boot in Chromium, under the shell's policy header and with the stand-in bridge.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import type { Page, Route } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { injectTestBridge, type TestBridge, type TestBridgeOptions } from "./inject-bridge";
import { API, useBrowserSuite } from "./support";

// The first screen past the boot: signed out, the sign-in screen; signed in, a gate or the frame.
const FIRST_SCREEN = "main";

interface Opened {
  page: Page;
  bridge: TestBridge;
  violations: () => Promise<string[]>;
  api: { method: string; path: string; body: string }[];
}

describe("the boot in Chromium", () => {
  // The page's service is answered by each test itself.
  const suite = useBrowserSuite();
  afterEach(() => {
    suite.client.missing.length = 0;
  });

  // A page with the stand-in bridge, policy violations recorded, and the service answered by `service`.
  async function open(
    options: TestBridgeOptions & {
      service?: (route: Route, path: string) => Promise<void> | void;
      before?: (page: Page) => Promise<void>;
    } = {},
  ): Promise<Opened> {
    const context = await suite.newContext();
    const page = await context.newPage();
    const api: Opened["api"] = [];
    await page.route(`${API}/**`, async (route) => {
      const url = new URL(route.request().url());
      api.push({ method: route.request().method(), path: url.pathname, body: route.request().postData() ?? "" });
      if (options.service) return options.service(route, url.pathname);
      if (url.pathname === "/health")
        return route.fulfill({ status: 200, body: "ok", headers: { "access-control-allow-origin": "*" } });
      return route.fulfill({ status: 404, body: "{}", headers: { "access-control-allow-origin": "*" } });
    });
    await page.addInitScript(() => {
      const seen: string[] = [];
      (window as unknown as { __violations: string[] }).__violations = seen;
      document.addEventListener("securitypolicyviolation", (e) => seen.push(`${e.violatedDirective} ${e.blockedURI}`));
    });
    const bridge = await injectTestBridge(page, options);
    await options.before?.(page);
    return {
      page,
      bridge,
      api,
      violations: () => page.evaluate(() => (window as unknown as { __violations: string[] }).__violations),
    };
  }

  it("paints the saved dark theme before any module runs, under the policy, with no violation", async () => {
    const { page, violations } = await open();
    // First visit stores the choice; the second load is blocked from running any module. The first waits for
    // its parts loaded on demand, or one aborted by the block below would reload the page itself.
    await page.goto(suite.client.origin + "/", { waitUntil: "networkidle" });
    await page.evaluate(() => localStorage.setItem("orvanet.theme", "dark"));
    await page.route("**/assets/*.js", (route) => route.abort());
    await page.reload();
    const early = await page.evaluate(() => {
      const root = document.documentElement;
      const shown = (selector: string) => getComputedStyle(document.querySelector(selector)!).display !== "none";
      return {
        theme: root.getAttribute("data-theme"),
        scheme: root.style.colorScheme,
        background: getComputedStyle(document.body).backgroundColor,
        dark: shown(".boot-mark-dark"),
        light: shown(".boot-mark-light"),
        bar: getComputedStyle(document.querySelector(".boot-bar")!).width,
        rendered: document.querySelector("main") !== null,
      };
    });
    expect(early).toEqual({
      theme: "dark",
      scheme: "dark",
      background: "rgb(20, 24, 23)",
      dark: true,
      light: false,
      bar: "112px",
      rendered: false,
    });

    await page.unroute("**/assets/*.js");
    const response = await page.reload();
    const policy = response!.headers()["content-security-policy"]!;
    expect(policy).toMatch(/default-src 'self' 'sha256-[A-Za-z0-9+/=]+'/);
    const nonce = /'nonce-([^']+)'/.exec(policy)![1];
    expect(await page.evaluate(() => document.querySelector("style")!.nonce)).toBe(nonce);
    await page.waitForSelector(FIRST_SCREEN);
    expect(await page.getAttribute("html", "data-theme")).toBe("dark");
    expect(await violations()).toEqual([]);
  });

  // Every load of the page starts signed in, with a saved record of an introduced person: the frame is the screen.
  async function signIn(page: Page): Promise<void> {
    const session = {
      token: "t".repeat(40),
      companyId: "c_acme",
      personId: "p_ada",
      expiresAt: "2999-01-01T00:00:00.000Z",
    };
    const joined = "2020-01-01T00:00:00.000Z";
    const ada = {
      id: "p_ada",
      companyId: "c_acme",
      name: "Ada",
      email: "ada@example.com",
      role: null,
      isAdmin: false,
      deactivatedAt: null,
      joinedAt: joined,
    };
    const record = {
      version: 1,
      apiOrigin: API,
      savedAt: joined,
      meId: "p_ada",
      companyName: "Acme",
      seenFirstRun: true,
      timezone: "Europe/Stockholm",
      cursor: 1,
      people: [ada],
      areas: [],
      items: [],
      events: [],
      pending: [],
      routingLearning: [],
    };
    await page.addInitScript(
      ([api, value, store, saved]) => {
        const test = (
          window as unknown as {
            __ORVANET_TEST__: { setSession(n: string, v: string): void; setStore(n: string, v: string): void };
          }
        ).__ORVANET_TEST__;
        test.setSession(api!, value!);
        test.setStore(store!, saved!);
      },
      [
        API,
        JSON.stringify(session),
        `orvanet-workspace-v1:${JSON.stringify([API, "c_acme", "p_ada"])}`,
        JSON.stringify(record),
      ],
    );
  }

  // The frame's part: the one built file of that name (a renamed part fails here rather than pass unseen).
  function framePart(): string {
    const files = readdirSync(join(suite.client.dist, "assets")).filter((name) => /^frame-[^/]*\.js$/.test(name));
    expect(files).toHaveLength(1);
    return `/assets/${files[0]}`;
  }

  // When the page started fetching `path` and drew its first screen past the boot, on its own timeline.
  const startOf = (page: Page, path: string) =>
    page.evaluate((p) => {
      const fetch = performance.getEntriesByType("resource").find((e) => new URL(e.name).pathname === p);
      const drawn = performance.getEntriesByName("orvanet:first-render")[0];
      return { fetch: fetch?.startTime ?? null, drawn: drawn?.startTime ?? null };
    }, path);

  it.each([
    ["signed out", false],
    ["signed in", true],
  ])("has the document preload every part the first screen loads, each fetched once (%s)", async (_, signedIn) => {
    const { page } = await open(signedIn ? { before: signIn } : {});
    const frame = framePart();
    const fetched: string[] = [];
    page.on("request", (request) => {
      const path = new URL(request.url()).pathname;
      if (path.startsWith("/assets/") && path.endsWith(".js")) fetched.push(path);
    });
    await page.goto(suite.client.origin + "/");
    await page.waitForSelector(signedIn ? ".frame" : FIRST_SCREEN);
    // As the document names them: the module loader adds its own links for the parts it loads later.
    const html = await (await fetch(suite.client.origin + "/")).text();
    const named = await page.evaluate((text) => {
      const served = new DOMParser().parseFromString(text, "text/html");
      return {
        entry: served.querySelector<HTMLScriptElement>("script[type=module]")!.getAttribute("src"),
        preloads: Array.from(served.querySelectorAll("link[rel=modulepreload]")).map((link) =>
          link.getAttribute("href"),
        ),
      };
    }, html);
    expect(named.preloads.length).toBeGreaterThan(0);
    // Only someone signed in needs the frame; the signed-out page takes it once its first screen is drawn.
    expect(named.preloads).not.toContain(frame);
    await expect.poll(() => fetched.includes(frame)).toBe(true);
    const at = await startOf(page, frame);
    expect(at.fetch).not.toBeNull();
    expect(at.drawn).not.toBeNull();
    if (signedIn) expect(at.fetch!).toBeLessThan(at.drawn!);
    else expect(at.fetch!).toBeGreaterThanOrEqual(at.drawn!);
    // The phone modules load after the first screen by design, and only where a phone shell runs them.
    const parts = fetched.filter((path) => path !== named.entry && !/\/mobile-[^/]*\.js$/.test(path));
    expect([...parts].sort()).toEqual([...named.preloads, frame].sort());
    // The module loader never asks for the running entry again (the web view would fetch it a second time).
    await expect
      .poll(() => page.evaluate(() => document.querySelectorAll("link[rel=modulepreload]").length))
      .toBeGreaterThan(named.preloads.length);
    const again = await page.evaluate(
      (entry) =>
        Array.from(document.querySelectorAll<HTMLLinkElement>("link[rel=modulepreload]")).filter(
          (l) => new URL(l.href).pathname === entry,
        ).length,
      named.entry,
    );
    expect({ entry: named.entry, preloadedAgain: again }).toEqual({ entry: named.entry, preloadedAgain: 0 });
  });

  it("keeps an item link and leaves an empty search", async () => {
    const { page } = await open();
    const id = "i_" + "0123456789ABCDEFGHJKMNPQRS";
    await page.goto(`${suite.client.origin}/?open=${id}&company=c1`);
    await page.waitForSelector(FIRST_SCREEN);
    expect(await page.evaluate(() => location.search)).toBe("");
    const stored = JSON.parse((await page.evaluate(() => localStorage.getItem("orvanet.item-link.v1")))!);
    expect(stored).toMatchObject({ id, api: API, account: null });
    expect(stored.company).toBeUndefined();
  });

  it("fails a malformed sign-in return with its title and takes the token out of the address", async () => {
    const { page, bridge } = await open();
    await page.goto(`${suite.client.origin}/signin?token=bad!&keep=1`);
    const alert = page.getByRole("alert");
    await expect.poll(() => alert.locator("h1").textContent()).toBe("Sign-in could not be completed.");
    expect(await page.evaluate(() => location.pathname + location.search + location.hash)).toBe("/signin?keep=1");
    expect(await page.getByRole("button", { name: "Back to sign-in" }).count()).toBe(1);
    expect((await bridge.emitted()).map((e) => e.event)).not.toContain("ready");
  });

  it("shows the storage failure and recovers with Try again", async () => {
    const { page, bridge } = await open({ refusals: { secure_session_read: "Secure storage is busy." } });
    await page.goto(suite.client.origin + "/");
    const alert = page.getByRole("alert");
    await expect.poll(() => alert.locator("h1").textContent()).toBe("Secure storage could not be opened.");
    expect(await alert.textContent()).toContain("Secure storage is busy.");
    expect(await alert.textContent()).toContain("Your saved work has been preserved.");
    expect(await page.getByRole("button", { name: "Back to sign-in" }).count()).toBe(0);

    await bridge.restore("secure_session_read");
    await page.getByRole("button", { name: "Try again" }).click();
    await page.waitForSelector(FIRST_SCREEN);
    await expect.poll(async () => (await bridge.emitted()).filter((e) => e.event === "ready").length).toBe(1);
    // The retry ran every step again, from the vault read on.
    const reads = (await bridge.calls()).filter((c) => c.command === "secure_session_read");
    expect(reads.length).toBeGreaterThanOrEqual(3);
  });

  it.each([
    ["the operator console", "/admin", /\/assets\/StaffAdmin-/, false],
    ["the frame, signed in", "/", /\/assets\/frame-/, true],
  ])(
    "reloads once for a lazily loaded part that is missing (%s), and not again within a minute",
    async (_, path, part, signedIn) => {
      const { page } = await open(signedIn ? { before: signIn } : {});
      suite.client.missing.push(part);
      const before = suite.client.documents();
      await page.goto(suite.client.origin + path);
      const card = page.getByRole("alert");
      await expect.poll(() => card.locator("h1").textContent()).toBe("That didn’t work. Nothing was lost. Try again.");
      expect(suite.client.documents() - before).toBe(2);
      const stamp = Number(await page.evaluate(() => sessionStorage.getItem("orvanet.stale-reload")));
      expect(Date.now() - stamp).toBeLessThan(60_000);

      await page.reload();
      await expect.poll(() => card.locator("h1").textContent()).toBe("That didn’t work. Nothing was lost. Try again.");
      expect(suite.client.documents() - before).toBe(3);

      // A minute later the next failure reloads again.
      await page.evaluate(() => sessionStorage.setItem("orvanet.stale-reload", String(Date.now() - 61_000)));
      await page.reload();
      await expect.poll(() => suite.client.documents() - before).toBe(5);
      await expect.poll(() => card.locator("h1").textContent()).toBe("That didn’t work. Nothing was lost. Try again.");
    },
  );

  it("finishes a desktop sign-in link only when its state is the pending one, and sends the verifier", async () => {
    const state = "S".repeat(43);
    const verifier = "V".repeat(43);
    const session = {
      token: "t".repeat(40),
      companyId: "c_acme",
      personId: "p_ada",
      expiresAt: "2999-01-01T00:00:00.000Z",
    };
    const { page, bridge, api } = await open({
      service: (route, path) => {
        const headers = {
          "access-control-allow-origin": "*",
          "access-control-allow-headers": "*",
          "content-type": "application/json",
        };
        if (route.request().method() === "OPTIONS") return route.fulfill({ status: 204, headers });
        if (path === "/health") return route.fulfill({ status: 200, body: "ok", headers });
        if (path === "/auth/redeem") return route.fulfill({ status: 200, body: JSON.stringify(session), headers });
        return route.fulfill({ status: 404, body: "{}", headers });
      },
    });
    await page.goto(suite.client.origin + "/");
    await bridge.setSession(
      `${API}#desktop-sign-in-v1`,
      JSON.stringify({ email: "ada@example.com", verifier, state, expiresAt: Date.now() + 10 * 60_000 }),
    );
    await page.reload();
    await page.waitForSelector(FIRST_SCREEN);
    await expect.poll(() => bridge.listening("deep-link://new-url")).toBe(1);

    const token = "T".repeat(43);
    await bridge.send("deep-link://new-url", [`orvanet://auth/sign-in#token=${token}&state=${"X".repeat(43)}`]);
    await expect.poll(() => page.getByRole("alert").textContent()).toContain("belongs to another sign-in");
    expect(api.filter((r) => r.path === "/auth/redeem")).toEqual([]);
    expect((await bridge.sessions())[API]).toBeUndefined();

    await bridge.send("deep-link://new-url", [`orvanet://auth/sign-in#token=${token}&state=${state}`]);
    await expect.poll(async () => (await bridge.sessions())[API]).toBeDefined();
    const redeem = api.filter((r) => r.path === "/auth/redeem" && r.method === "POST");
    expect(redeem).toHaveLength(1);
    expect(JSON.parse(redeem[0]!.body)).toMatchObject({ token, desktop: { verifier, state } });
    expect(JSON.parse((await bridge.sessions())[API]!)).toMatchObject({ companyId: "c_acme", personId: "p_ada" });
    // The page reloads into the account; the pending sign-in is gone.
    await expect.poll(async () => (await bridge.sessions())[`${API}#desktop-sign-in-v1`]).toBeUndefined();
    // Signed in now: the company opens (this stand-in service sends no snapshot).
    await expect.poll(() => page.locator("main h1").textContent()).toBe("Opening your company");
  });
});
