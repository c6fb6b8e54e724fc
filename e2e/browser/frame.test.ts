// The application frame in Chromium against the local service: every main place, every Settings section, the
// overlays, an item's page and its sheets have no accessibility finding of any impact in either theme, and the
// places are reached by keyboard alone.
// With ORVANET_FRAME_SHOTS=<folder> it also leaves pictures of each place there, wide and narrow.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { clientId } from "../service/testkit";
import { allFindings, type KnownFinding } from "./axe";
import { ADA, acme, BO, CY, FACILITIES, FINANCE, GENERAL } from "../acme";
import { injectTestBridge, type TestBridge } from "./inject-bridge";
import { fetchFresh, freshRecord, seedSignIn, useBrowserSuite, workspace } from "./support";

const START = Date.parse("2026-10-01T00:00:00.000Z");
const SHOTS = process.env.ORVANET_FRAME_SHOTS;
// Two dozen axe runs on a shared machine: a hang guard, not a speed check.
const AXE_TIMEOUT_MS = 400_000;

describe("the application frame", () => {
  const suite = useBrowserSuite({
    seed: acme({
      timezone: "Australia/Sydney",
      people: [ADA, BO, CY],
      areas: [FINANCE, { ...FACILITIES, owners: [ADA.email, CY.email] }, GENERAL],
    }),
    start: START,
  });

  const who = suite.who;
  const areaOf = (name: string) => suite.team.areas.find((a) => a.name === name)!.id;

  async function request(email: string, body: string, areaName: string): Promise<void> {
    await fetchFresh(`${suite.service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${who(email).token}` },
      body: JSON.stringify({
        id: clientId("i"),
        body,
        visibility: "public",
        urgent: false,
        clarifyingAreaId: areaOf(areaName),
      }),
    });
  }

  async function signedIn(
    email: string,
    viewport = { width: 1440, height: 900 },
    address = "/",
  ): Promise<{ page: Page; bridge: TestBridge }> {
    const person = who(email);
    const context = await suite.newContext({ viewport });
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
    await page.goto(suite.client.origin + address);
    await page.getByRole("tab", { name: "My queue" }).waitFor();
    return { page, bridge };
  }

  // Findings that stay, each with its reason; none so far.
  const KNOWN: readonly KnownFinding[] = [];
  const findings = (page: Page) => allFindings(page, { known: KNOWN });

  const places = (page: Page) => page.getByRole("navigation", { name: "Places" });
  const place = (page: Page) => page.locator("[data-place]").getAttribute("data-place");

  async function shoot(page: Page, name: string): Promise<void> {
    if (!SHOTS) return;
    mkdirSync(SHOTS, { recursive: true });
    const size = page.viewportSize();
    const theme = await page.evaluate(() => document.documentElement.dataset.theme ?? "light");
    await page.screenshot({ path: join(SHOTS, `${name}-${theme}-${size?.width}x${size?.height}.png`) });
  }

  // Each place and layer the frame shows, reached as a person would, checked in both themes.
  async function visitAll(page: Page, bridge: TestBridge, narrow: boolean): Promise<Record<string, string[]>> {
    const found: Record<string, string[]> = {};
    const choose = async (name: string) => {
      if (narrow) await page.getByRole("button", { name: "Open places" }).click();
      await places(page)
        .getByRole("button", { name: new RegExp(`^${name}`) })
        .click();
    };
    const check = async (name: string) => {
      for (const theme of ["light", "dark"]) {
        await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
        const list = await findings(page);
        if (list.length > 0) found[`${name} (${theme})`] = list;
        await shoot(page, name);
      }
    };
    await page.getByText("Order more printer paper for the office").first().waitFor({ timeout: 20_000 });
    await check("my-queue");
    await choose("Sent");
    await expect.poll(() => place(page)).toBe("sent");
    await check("sent");
    await choose("Subjects");
    await expect.poll(() => place(page)).toBe("subjects");
    await check("subjects");
    await choose("People");
    await expect.poll(() => place(page)).toBe("people");
    await check("people");
    await choose("Archive");
    await check("archive");
    await choose("Connections");
    await expect.poll(() => place(page)).toBe("connections");
    await check("connections");
    await choose("Progress");
    await check("progress");
    await page.getByRole("searchbox", { name: "Search" }).fill("office");
    await check("search");
    await page.getByRole("searchbox", { name: "Search" }).fill("");
    await choose("My queue");
    await page.getByRole("button", { name: "Settings" }).first().click();
    const settings = page.getByRole("dialog", { name: "Settings" });
    await settings.waitFor();
    await check("settings");
    await settings.getByRole("tab", { name: "Notifications" }).click();
    // Focus hours switched on (not saved), so that their times are checked too.
    await settings.getByRole("switch", { name: "Use focus hours" }).click();
    await settings.getByLabel("Until").waitFor();
    await check("settings-notifications");
    for (const [tab, name] of [
      ["Appearance", "settings-appearance"],
      ["Company", "settings-company"],
      ["Account", "settings-account"],
    ] as const) {
      await settings.getByRole("tab", { name: tab }).click();
      await expect.poll(() => settings.getByRole("tab", { name: tab }).getAttribute("aria-selected")).toBe("true");
      await check(name);
    }
    await page.keyboard.press("Escape");
    await bridge.send("open-box", null);
    await page.getByRole("dialog", { name: "New request" }).waitFor();
    await check("box");
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Help" }).first().click();
    await page.getByRole("dialog", { name: "Shortcuts and help" }).waitFor();
    await check("shortcuts");
    await page.keyboard.press("Escape");
    await page
      .getByRole("article", { name: "Order more printer paper for the office" })
      .getByRole("button", { name: /Order more printer paper/ })
      .first()
      .click();
    await expect.poll(() => page.locator(".frame[data-item]").getAttribute("data-item")).not.toBe("");
    await check("item-page");
    // The item page's own layers, each closed again with Escape. "Not mine" comes last: focus goes back to its
    // button, which has no tooltip to take the next Escape, so that one closes the page.
    const itemPage = page.getByRole("main", { name: "Conversation" });
    for (const [open, title, name] of [
      [
        async () => {
          await itemPage.getByRole("button", { name: "More actions" }).click();
          await page.getByRole("menuitem", { name: "Give to…" }).click();
        },
        "Give this to someone",
        "item-give",
      ],
      [() => itemPage.getByRole("button", { name: "Snooze" }).click(), "Snooze until", "item-snooze"],
      [() => itemPage.getByRole("button", { name: "Not mine" }).click(), "Not mine", "item-not-mine"],
    ] as const) {
      await open();
      const layer = page.getByRole("dialog", { name: title });
      await layer.waitFor();
      await check(name);
      await page.keyboard.press("Escape");
      await layer.waitFor({ state: "detached" });
    }
    if (narrow) {
      await page.keyboard.press("Escape");
      await expect.poll(() => itemPage.count()).toBe(0);
      await page.getByRole("button", { name: "Open places" }).click();
      await places(page).waitFor();
      await check("places-drawer");
      await page.keyboard.press("Escape");
    }
    return found;
  }

  it(
    "has no accessibility finding of any impact in any main place, overlay or an item's page",
    async () => {
      await request("cy@acme.test", "Order more printer paper for the office", "General");
      await request("bo@acme.test", "The office chairs in room 3 are broken", "Facilities");
      await request("ada@acme.test", "Please pay the overdue invoice from Nordlys", "Finance");
      const { page, bridge } = await signedIn("ada@acme.test");
      expect(JSON.stringify(await visitAll(page, bridge, false), null, 1)).toBe("{}");
    },
    AXE_TIMEOUT_MS,
  );

  it(
    "has none in a narrow window either, where the places sit in a drawer",
    async () => {
      await request("cy@acme.test", "Order more printer paper for the office", "General");
      const { page, bridge } = await signedIn("ada@acme.test", { width: 420, height: 480 });
      expect(JSON.stringify(await visitAll(page, bridge, true), null, 1)).toBe("{}");
    },
    AXE_TIMEOUT_MS,
  );

  it("reaches the places, the help sheet and back by keyboard alone", async () => {
    await request("cy@acme.test", "Order more printer paper for the office", "General");
    const { page } = await signedIn("ada@acme.test");
    // The first Tab stop skips the bars: it leads to the place's heading.
    await page.keyboard.press("Tab");
    const skip = page.getByRole("link", { name: "Skip to main content" });
    expect(await skip.evaluate((el) => el === document.activeElement)).toBe(true);
    await shoot(page, "skip-link");
    await page.keyboard.press("Enter");
    const heading = page.getByRole("main").getByRole("heading", { level: 1, name: "My queue" });
    await expect.poll(() => heading.evaluate((el) => el === document.activeElement)).toBe(true);
    const sidebar = places(page);
    await sidebar.getByRole("button", { name: /^My queue/ }).focus();
    for (const [name, id] of [
      ["Sent", "sent"],
      ["Subjects", "subjects"],
      ["People", "people"],
    ] as const) {
      while (
        !(await sidebar
          .getByRole("button", { name: new RegExp(`^${name}`) })
          .evaluate((b) => b === document.activeElement))
      ) {
        await page.keyboard.press("Tab");
      }
      await page.keyboard.press("Enter");
      await expect.poll(() => place(page)).toBe(id);
      expect(await sidebar.getByRole("button", { name: new RegExp(`^${name}`) }).getAttribute("aria-current")).toBe(
        "page",
      );
    }
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("?");
    const help = page.getByRole("dialog", { name: "Shortcuts and help" });
    await help.waitFor();
    await page.keyboard.press("Escape");
    await expect.poll(() => help.count()).toBe(0);
  });

  it("in a narrow window, a place chosen from the drawer with the pointer lies under no tooltip; the keyboard still brings it", async () => {
    const { page } = await signedIn("ada@acme.test", { width: 420, height: 480 });
    const opener = page.getByRole("button", { name: "Open places" });
    const tooltips = page.locator(".ui-tooltip");
    await opener.click();
    await places(page)
      .getByRole("button", { name: /^Progress/ })
      .click();
    await expect.poll(() => place(page)).toBe("progress");
    // The closed drawer gave the focus back to its button, and two frames have been drawn since.
    await expect.poll(() => opener.evaluate((b) => b === document.activeElement)).toBe(true);
    await page.mouse.move(400, 460);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    expect(await tooltips.count()).toBe(0);

    // Tabbing away and back is the keyboard's own focus: the tooltip names the button.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Shift+Tab");
    await expect.poll(() => opener.evaluate((b) => b === document.activeElement)).toBe(true);
    await expect.poll(() => tooltips.first().textContent()).toBe("Open places");
  });

  it("offers an administrator the Slack workspace of a claim link, as text, until Connections is open", async () => {
    const { page } = await signedIn(
      "ada@acme.test",
      { width: 1440, height: 900 },
      "/?slackClaim=claim-123&team=%3Cb%3EAcme%3C%2Fb%3E%20Slack",
    );
    const banner = page.locator(".frame-claim");
    await banner.waitFor();
    expect(await banner.locator("strong").textContent()).toBe("“<b>Acme</b> Slack”");
    expect(await banner.locator("b").count()).toBe(0);
    expect(page.url()).not.toContain("slackClaim");
    await shoot(page, "slack-claim");
    await banner.getByRole("button", { name: "Open Connections" }).click();
    await expect.poll(() => place(page)).toBe("connections");
    expect(await banner.count()).toBe(0);
    // Only the Connections page and the service complete the claim: the click kept it.
    expect(await page.evaluate(() => localStorage.getItem("orvanet.slack-claim"))).toContain("claim-123");
  });

  it(
    "says in one status line above the place, at both sizes and over search results, that the service stays unreachable",
    async () => {
      await request("cy@acme.test", "Order more printer paper for the office", "General");
      const { page } = await signedIn("ada@acme.test");
      await page.getByText("Order more printer paper for the office").first().waitFor({ timeout: 20_000 });
      const line = page.locator(".frame-offline");
      expect(await line.getAttribute("role")).toBe("status");
      expect(await line.textContent()).toBe("");
      await suite.service.close();
      await expect
        .poll(() => line.textContent(), { timeout: 30_000 })
        .toBe("Not connected to the service. Changes you make go out once Orvanet is connected again.");
      for (const size of [
        { width: 1440, height: 900 },
        { width: 420, height: 480 },
      ]) {
        await page.setViewportSize(size);
        for (const theme of ["light", "dark"]) {
          await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
          expect(await findings(page)).toEqual([]);
          await shoot(page, "offline");
        }
        // The line sits inside the window, above the place's own content.
        const box = (await line.boundingBox())!;
        expect(box.x >= 0 && box.x + box.width <= size.width && box.y < size.height / 2).toBe(true);
      }
      await page.getByRole("searchbox", { name: "Search" }).fill("paper");
      await expect.poll(() => page.locator(".frame-place > :first-child").getAttribute("class")).toBe("frame-offline");
    },
    AXE_TIMEOUT_MS,
  );

  it("shows a queue card's request in its subject's context, and an empty mentions menu says so", async () => {
    await request("bo@acme.test", "The office chairs in room 3 are broken", "Facilities");
    const { page } = await signedIn("ada@acme.test");
    const card = page.getByRole("article", { name: "The office chairs in room 3 are broken" });
    await card.waitFor({ timeout: 20_000 });
    await card.getByRole("button", { name: /More actions/ }).click();
    await page.getByRole("menuitem", { name: "Show in context" }).click();
    const scene = page.getByRole("dialog", { name: "In context" });
    await scene.getByText("Facilities").first().waitFor();
    await shoot(page, "context-scene");
    expect(await findings(page)).toEqual([]);
    await page.keyboard.press("Escape");
    await expect.poll(() => scene.count()).toBe(0);
    await page.getByRole("button", { name: /Mentions/ }).click();
    await page.getByRole("menuitem", { name: "Nobody has mentioned you yet." }).waitFor();
    await shoot(page, "mentions");
  });

  it("comes back to Settings on the section where another language was chosen, in that language", async () => {
    const { page } = await signedIn("ada@acme.test");
    await page.keyboard.press("Control+Comma");
    const sheet = page.getByRole("dialog", { name: "Settings" });
    await sheet.getByRole("tab", { name: "Appearance" }).click();
    await sheet.getByRole("combobox", { name: "Language" }).selectOption("sv");
    // The client is drawn anew in Swedish, and Settings with it, on the section it was left on.
    const again = page.getByRole("dialog", { name: "Inställningar" });
    await again.waitFor();
    expect(await again.getByRole("tab", { selected: true }).textContent()).toBe("Utseende");
    expect(await page.locator(".frame").getAttribute("data-overlay")).toBe("settings");
  });
});

// The frame over a record of 10,000 items, places switched one frame apart: the queue's list is hidden and shown
// again on every switch while its cards (each with its menus) are drawn.
describe("the frame switched through its places without a pause", () => {
  // The whole frame driven as the controller drives it, from the frame benchmark's page.
  const suite = useBrowserSuite({
    entry: fileURLToPath(new URL("../../bench/frame-ui/page.tsx", import.meta.url)),
  });

  it("keeps the frame and its places", async () => {
    const page = await (await suite.newContext({ viewport: { width: 1440, height: 900 } })).newPage();
    const errors: string[] = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(`${suite.client.origin}/?n=10000`);
    await page.waitForSelector(".queue-card");
    // Subjects, People, Sent, Archive, My queue, twelve times over, each switch on the frame after the last.
    await page.evaluate("(async () => { for (let i = 0; i < 60; i++) await window.orvanetBench.switchPlace(); })()");
    expect(errors).toEqual([]);
    expect(await page.locator(".frame").count()).toBe(1);
    expect(await page.locator("[data-place]").getAttribute("data-place")).toBe("queue");
    await page.waitForSelector(".queue-card");
    await page.close();
  }, 120_000);
});
