// The controller in Chromium with the stand-in bridge: "ready" with a hanging service, a refused store read, an
// expired sign-in that moves to the next held company, and the shortcut and notification tables.
import type { Page, Route } from "playwright-core";
import { describe, expect, it } from "vitest";
import { injectTestBridge, type TestBridge } from "./inject-bridge";
import { API, useBrowserSuite } from "./support";

const FRAME = ".frame";
const FAR = "2999-01-01T00:00:00.000Z";
const ACME = { token: "a".repeat(40), companyId: "c_acme", personId: "p_ada", expiresAt: FAR };
const BETA = { token: "b".repeat(40), companyId: "c_beta", personId: "p_ada2", expiresAt: FAR };
const TALK = "tk_0123456789ABCDEFGHJKMNPQRS";
const OP = "op_0123456789ABCDEFGHJKMNPQRS";

const workspace = (s: { companyId: string; personId: string }) =>
  `orvanet-workspace-v1:${JSON.stringify([API, s.companyId, s.personId])}`;

function person(s: { companyId: string; personId: string }) {
  return {
    id: s.personId,
    companyId: s.companyId,
    name: "Ada",
    email: "ada@example.com",
    role: null,
    isAdmin: false,
    deactivatedAt: null,
    joinedAt: "2020-01-01T00:00:00.000Z",
  };
}

function item(id: string, body: string, s: { companyId: string; personId: string }) {
  return {
    id,
    companyId: s.companyId,
    type: "request",
    body,
    senderId: s.personId,
    ownerId: s.personId,
    areaId: null,
    fallbackOwnerId: null,
    state: "open",
    dueAt: FAR,
    dueIsInferred: true,
    urgent: false,
    deliverAt: null,
    deliveredAt: null,
    closedAt: null,
    outcome: null,
    snoozedUntil: null,
    hasSnoozed: false,
    hasReopened: false,
    routingId: null,
    watcherIds: [],
    createdAt: "2026-01-05T09:00:00.000Z",
    updatedAt: "2026-01-05T09:00:00.000Z",
    version: 4,
  };
}

// A saved record of this account holding its items and pending operations.
function record(s: { companyId: string; personId: string }, items: unknown[], pending: unknown[] = []): string {
  return JSON.stringify({
    version: 1,
    apiOrigin: API,
    savedAt: "2026-01-05T09:00:00.000Z",
    meId: s.personId,
    companyName: "Acme",
    seenFirstRun: true,
    timezone: "Europe/Stockholm",
    cursor: 4,
    people: [person(s)],
    areas: [],
    items,
    events: [],
    pending,
    routingLearning: [],
  });
}

const CORS = {
  "access-control-allow-origin": "*",
  "access-control-allow-headers": "*",
  "content-type": "application/json",
};

describe("the controller in Chromium", () => {
  // The page's service is answered by each test itself.
  const suite = useBrowserSuite();

  // A page whose service answers through `service` (a hanging /health when asked), with the bridge's store and
  // sessions seeded before the page boots.
  async function open(options: {
    service?: (route: Route, path: string) => Promise<void> | void;
    sessions?: Record<string, string>;
    stores?: Record<string, string>;
  }): Promise<{ page: Page; bridge: TestBridge; paths: string[] }> {
    const context = await suite.newContext();
    const page = await context.newPage();
    const paths: string[] = [];
    await page.route(`${API}/**`, async (route) => {
      const path = new URL(route.request().url()).pathname;
      if (route.request().method() === "OPTIONS") return route.fulfill({ status: 204, headers: CORS });
      paths.push(path);
      if (options.service) return options.service(route, path);
      if (path === "/health") return route.fulfill({ status: 200, body: "ok", headers: CORS });
      return route.fulfill({ status: 404, body: "{}", headers: CORS });
    });
    const bridge = await injectTestBridge(page);
    // Seeds once per tab, and records what the frame said, across reloads.
    await page.addInitScript(
      ({ sessions, stores }) => {
        const test = (
          window as unknown as {
            __ORVANET_TEST__: {
              setSession(n: string, v: string): void;
              setStore(n: string, v: string): void;
              refuse(c: string, s: string): void;
            };
          }
        ).__ORVANET_TEST__;
        if (sessionStorage.getItem("__seeded") === null) {
          sessionStorage.setItem("__seeded", "1");
          for (const [n, v] of Object.entries(sessions)) test.setSession(n, v);
          for (const [n, v] of Object.entries(stores)) test.setStore(n, v);
        }
        if (sessionStorage.getItem("__refuse-store") === "1")
          test.refuse("secure_store_read", "Secure storage is busy.");
        new MutationObserver(() => {
          const said = document.body?.textContent ?? "";
          if (said.includes("Your sign-in expired.")) sessionStorage.setItem("__saw-expired", "1");
        }).observe(document, { subtree: true, childList: true, characterData: true });
      },
      { sessions: options.sessions ?? {}, stores: options.stores ?? {} },
    );
    return { page, bridge, paths };
  }

  const readies = async (bridge: TestBridge) => (await bridge.emitted()).filter((e) => e.event === "ready").length;

  it("sends one ready with the service hanging, and lists the saved work", async () => {
    const { page, bridge } = await open({
      sessions: { [API]: JSON.stringify(ACME) },
      stores: { [workspace(ACME)]: record(ACME, [item("i_one", "The printer on floor 2 is jammed", ACME)]) },
      service: (route, path) => {
        if (path === "/health") return; // never answered
        return route.fulfill({ status: 404, body: "{}", headers: CORS });
      },
    });
    await page.goto(suite.client.origin + "/");
    await expect.poll(() => readies(bridge), { timeout: 10_000 }).toBe(1);
    expect(await page.locator(FRAME).textContent()).toContain("The printer on floor 2 is jammed");
    await page.waitForTimeout(1_000);
    expect(await readies(bridge)).toBe(1);
  });

  it("keeps the boot card when the store read is refused, writes nothing, and Try again opens the frame", async () => {
    const saved = record(ACME, [item("i_one", "Keep this safe", ACME)]);
    const { page, bridge } = await open({
      sessions: { [API]: JSON.stringify(ACME) },
      stores: { [workspace(ACME)]: saved },
    });
    await page.goto(suite.client.origin + "/");
    await page.evaluate(() => sessionStorage.setItem("__refuse-store", "1"));
    await page.reload();
    const alert = page.getByRole("alert");
    await expect
      .poll(() => alert.locator("h1").textContent())
      .toBe("Saved work could not be read. It has been preserved.");
    await page.waitForTimeout(1_000);
    expect(await readies(bridge)).toBe(0);
    expect((await bridge.calls()).filter((c) => c.command === "secure_store_write")).toEqual([]);
    expect((await bridge.stores())[workspace(ACME)]).toBe(saved);

    await page.evaluate(() => sessionStorage.removeItem("__refuse-store"));
    await page.getByRole("button", { name: "Try again" }).click();
    await page.waitForSelector(FRAME);
    await expect.poll(() => page.locator(FRAME).textContent()).toContain("Keep this safe");
    await expect.poll(() => readies(bridge)).toBe(1);
  });

  it("says an expired sign-in, reloads into the next held company and keeps the first one's pending work", async () => {
    const op = {
      id: OP,
      itemId: "i_one",
      kind: "done",
      at: "2026-01-05T09:00:00.000Z",
      companyId: ACME.companyId,
      personId: ACME.personId,
      payload: { outcome: "done" },
    };
    const { page, bridge } = await open({
      sessions: { [API]: JSON.stringify(ACME), [`${API}#sign-ins-v1`]: JSON.stringify([ACME, BETA]) },
      stores: { [workspace(ACME)]: record(ACME, [item("i_one", "Finish the report", ACME)], [op]) },
      service: (route, path) => {
        const bearer = route.request().headers().authorization ?? "";
        if (path === "/health") return route.fulfill({ status: 200, body: "ok", headers: CORS });
        if (path === "/capabilities")
          return route.fulfill({
            status: 200,
            body: JSON.stringify({ transport: "poll", pollIntervalMs: 15000 }),
            headers: CORS,
          });
        if (bearer.endsWith(ACME.token))
          return route.fulfill({ status: 401, body: JSON.stringify({ error: "Expired." }), headers: CORS });
        return route.fulfill({ status: 404, body: "{}", headers: CORS });
      },
    });
    await page.goto(suite.client.origin + "/");
    await expect
      .poll(async () => JSON.parse((await bridge.sessions())[API] ?? "{}").companyId, { timeout: 20_000 })
      .toBe(BETA.companyId);
    // The next company opens (it has no saved work on this device yet).
    await expect.poll(() => page.getByText("Opening your company").count(), { timeout: 20_000 }).toBeGreaterThan(0);
    expect(await page.evaluate(() => sessionStorage.getItem("__saw-expired"))).toBe("1");
    const kept = JSON.parse((await bridge.stores())[workspace(ACME)]!);
    expect(kept.pending.map((p: { id: string }) => p.id)).toEqual([OP]);
    expect(kept.items.map((i: { id: string }) => i.id)).toEqual(["i_one"]);
  });

  it("answers the keys and notification clicks of the tables", async () => {
    const { page } = await open({
      sessions: { [API]: JSON.stringify(ACME) },
      stores: { [workspace(ACME)]: record(ACME, [item("i_one", "Open me", ACME)]) },
    });
    await page.goto(suite.client.origin + "/");
    await page.waitForSelector(FRAME);
    const overlay = () => page.locator(FRAME).getAttribute("data-overlay");
    const place = () => page.locator("[data-place]").getAttribute("data-place");
    await page.keyboard.press("Control+Comma");
    await expect.poll(overlay).toBe("settings");
    await page.keyboard.press("Escape");
    await expect.poll(overlay).toBe("none");
    await page.keyboard.press("Shift+Slash");
    await expect.poll(overlay).toBe("shortcuts");
    await page.keyboard.press("Escape");
    const openItem = () => page.locator(FRAME).getAttribute("data-item");
    await page.getByRole("button", { name: "Open me" }).first().click();
    await expect.poll(openItem).toBe("i_one");
    await page.keyboard.press("Escape");
    await expect.poll(openItem).toBe("");
    await page.keyboard.press("m");
    await expect.poll(place).toBe("subjects");

    const click = (tag: string | null, action: string | null) =>
      page.evaluate(
        ([t, a]) =>
          window.dispatchEvent(new CustomEvent("orvanet:notification-open", { detail: { tag: t, action: a } })),
        [tag, action],
      );
    // No talk can start in this version: a declined call changes nothing, and a talk's click shows My queue.
    await click(`call:${TALK}`, "decline");
    await page.waitForTimeout(200);
    expect(await place()).toBe("subjects");
    await click(`talk:${TALK}`, null);
    await expect.poll(place).toBe("queue");
  });
});
