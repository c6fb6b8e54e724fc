// The Progress place in Chromium against the local service: its figures and lists from the synced work, opening a
// finished request fetches it and shows its page, and offline the page says why it cannot open one.
import AxeBuilder from "@axe-core/playwright";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { clientId } from "../service/testkit";
import { atRest } from "./axe";
import { acme } from "../acme";
import { injectTestBridge } from "./inject-bridge";
import { fetchFresh, freshRecord, seedSignIn, useBrowserSuite } from "./support";

const OFFLINE_TEXT =
  "You are offline. Opening a request needs a connection to the service; try again once Orvanet is connected.";

describe("the Progress place", () => {
  const suite = useBrowserSuite({
    seed: acme({ timezone: "Europe/Stockholm" }),
  });

  const who = suite.who;
  const areaOf = (name: string) => suite.team.areas.find((a) => a.name === name)!.id;

  async function call(email: string, path: string, body: unknown): Promise<any> {
    const res = await fetchFresh(`${suite.service.url}${path}`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${who(email).token}` },
      body: JSON.stringify(body),
    });
    return res.json();
  }

  /** A request Ada sends into Finance that Bo finishes, with a reply on the way. */
  async function finished(body: string): Promise<string> {
    const { item } = await call("ada@acme.test", "/items", {
      id: clientId("i"),
      body,
      visibility: "public",
      urgent: false,
      clarifyingAreaId: areaOf("Finance"),
    });
    const at = new Date().toISOString();
    await call("bo@acme.test", "/ops", {
      ops: [{ id: clientId("op"), itemId: item.id, kind: "reply", payload: { body: "Paid today." }, clientAt: at }],
    });
    await call("bo@acme.test", "/ops", {
      ops: [{ id: clientId("op"), itemId: item.id, kind: "done", payload: { outcome: "Paid" }, clientAt: at }],
    });
    return item.id;
  }

  async function progressOf(email: string): Promise<Page> {
    const person = who(email);
    const context = await suite.newContext({ viewport: { width: 1280, height: 860 } });
    const page = await context.newPage();
    await injectTestBridge(page);
    const session = {
      token: person.token,
      companyId: suite.team.companyId,
      personId: person.id,
      expiresAt: "2999-01-01T00:00:00.000Z",
    };
    await seedSignIn(page, session, freshRecord(person.id, new Date().toISOString(), "Europe/Stockholm"));
    await page.goto(suite.client.origin + "/");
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

    suite.service.clearRequests();
    await row.click();
    await page.getByRole("button", { name: "Back to Progress" }).waitFor({ timeout: 20_000 });
    expect(suite.service.requests().filter((r) => r.method === "GET" && r.path === `/items/${id}`)).toHaveLength(1);
    expect(await page.getByText("Paid today.").count()).toBeGreaterThan(0);

    await page.getByRole("button", { name: "Back to Progress" }).click();
    await page.getByRole("heading", { name: "Progress", level: 1 }).waitFor();
    await atRest(page);
    const axe = await new AxeBuilder({ page }).include(".progress-page").analyze();
    expect(axe.violations.filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => v.id)).toEqual(
      [],
    );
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
    expect(await page.locator(".frame").getAttribute("data-item")).toBe("");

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
        { timeout: 40_000, interval: 1000 },
      )
      .toBe(true);
  });
});
