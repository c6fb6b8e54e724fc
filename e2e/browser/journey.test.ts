// A request sent from the Box at 1024 px travels to its subject on the Subjects map in Chromium: the Box steps
// aside, the receipt is docked over the map, the route ends in the subject the service chose, and opening another
// item ends the journey while the request stays sent.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { seriousFindings } from "./axe";
import { acme } from "../acme";
import { injectTestBridge, type TestBridge } from "./inject-bridge";
import { freshRecord, seedSignIn, useBrowserSuite } from "./support";

const START = Date.parse("2026-10-01T00:00:00.000Z");

describe("the message journey on the Subjects map", () => {
  const suite = useBrowserSuite({
    seed: acme({ timezone: "Australia/Sydney" }),
    start: START,
  });

  async function signedIn(email: string, width: number): Promise<{ page: Page; bridge: TestBridge }> {
    const person = suite.team.people.find((p) => p.email === email)!;
    const context = await suite.newContext({ viewport: { width, height: 800 } });
    const page = await context.newPage();
    await page.clock.setSystemTime(new Date(suite.now()));
    const bridge = await injectTestBridge(page);
    const session = {
      token: person.token,
      companyId: suite.team.companyId,
      personId: person.id,
      expiresAt: "2999-01-01T00:00:00.000Z",
    };
    await seedSignIn(page, session, freshRecord(person.id, new Date(START).toISOString(), "Australia/Sydney"));
    await page.goto(suite.client.origin + "/");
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
    const frame = page.locator(".frame");
    await expect.poll(() => frame.locator("[data-place]").first().getAttribute("data-place")).toBe("subjects");
    const docked = page.locator(".box-receipt--docked");
    await expect.poll(() => docked.getByText("Please pay the overdue invoice from Nordlys").isVisible()).toBe(true);
    // The service routes it to Finance: the route ends there and the chip arrives.
    const route = page.getByRole("list", { name: "Route of this request" });
    await expect.poll(() => route.getByText("Finance").isVisible(), { timeout: 30_000 }).toBe(true);
    await expect.poll(() => page.getByText("Arrived in Finance").isVisible(), { timeout: 15_000 }).toBe(true);
    await expect.poll(() => docked.getByText("With Bo Books · Finance").isVisible(), { timeout: 20_000 }).toBe(true);
    expect(await seriousFindings(page, { within: ".subjects" })).toEqual([]);

    // Opening an item from the top bar's search ends the journey; the request is sent all the same.
    await page.getByRole("searchbox", { name: "Search" }).fill("Nordlys");
    await page
      .locator(".frame-search__results")
      .getByText("Please pay the overdue invoice from Nordlys")
      .first()
      .click();
    await expect.poll(() => frame.getAttribute("data-item")).not.toBe("");
    await expect.poll(() => docked.count()).toBe(0);
    await expect.poll(() => page.locator(".journey").count()).toBe(0);
    expect(suite.service.state.items.size).toBe(1);
  });
});
