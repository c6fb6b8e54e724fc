// A person who works with the keyboard alone, in Chromium against the local service: from signing in through the
// introduction (Enter moving on from a step), the Box, a new request's page and its reply with a mention, back to My queue and Settings. After every step focus
// sits somewhere defined (never the page body), and no Tab stop lands in what a layer covers. The screens before
// the frame (sign-in, the introduction) and the receipt have no accessibility finding of any impact either.
// With ORVANET_KEYBOARD_SHOTS=<folder> it also leaves pictures of those screens there, in both themes.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { allFindings } from "./axe";
import { injectTestBridge } from "./inject-bridge";
import { fetchFresh, useBrowserSuite } from "./support";

const SHOTS = process.env.ORVANET_KEYBOARD_SHOTS;
const REQUEST = "The office chairs in room 3 are broken";
const REPLY = "New chairs are ordered for Friday";

interface Focus {
  tag: string;
  text: string;
  /** Inside what an item's page covers, while one shows. */
  covered: boolean;
  /** Inside an open dialog, and which. */
  dialog: string | null;
  body: boolean;
}

async function focus(page: Page): Promise<Focus> {
  return page.evaluate(() => {
    const at = document.activeElement;
    const dialog = at?.closest('[role="dialog"]');
    const label = (el: Element | null | undefined) => {
      const by = el?.getAttribute("aria-labelledby");
      return (by ? document.getElementById(by)?.textContent : el?.getAttribute("aria-label")) ?? null;
    };
    return {
      tag: at?.tagName.toLowerCase() ?? "",
      text: (at?.getAttribute("aria-label") ?? at?.textContent ?? "").trim().slice(0, 80),
      covered:
        document.querySelector(".conv-page") !== null &&
        !!at?.closest(".frame > :is(.frame-skip, .frame-notice, .frame-topbar, .frame-body, .frame-update)"),
      dialog: dialog ? label(dialog) : null,
      body: at === null || at === document.body,
    };
  });
}

const holds = (locator: Locator) => locator.evaluate((el) => el === document.activeElement);

/** Presses Tab until `target` has focus, checking every stop on the way; fails after `limit` presses. */
async function tabTo(page: Page, target: Locator, limit = 40, backwards = false): Promise<Focus[]> {
  const stops: Focus[] = [];
  for (let i = 0; i < limit; i++) {
    if (await holds(target)) return stops;
    await page.keyboard.press(backwards ? "Shift+Tab" : "Tab");
    stops.push(await focus(page));
  }
  throw new Error(`no Tab stop reached ${target} in ${limit} presses: ${JSON.stringify(stops.map((s) => s.text))}`);
}

describe("the client by keyboard alone", () => {
  const suite = useBrowserSuite({
    seed: {
      company: { name: "Solo", timezone: "Europe/Stockholm" },
      people: [
        { name: "Cy Solo", email: "cy@solo.test", isAdmin: true, joined: true },
        { name: "Bo Books", email: "bo@solo.test", joined: true },
      ],
      areas: [
        { name: "Facilities", aliases: ["chairs", "office", "desk"], owners: ["cy@solo.test"] },
        { name: "General", owners: ["cy@solo.test"], catchAll: true },
      ],
    },
  });

  it.each([
    ["a wide", { width: 1440, height: 900 }],
    ["the smallest", { width: 420, height: 480 }],
  ])(
    "walks in %s window from signing in to Settings, focus always where the person is and never under a layer",
    async (_size, viewport) => {
      const wide = viewport.width >= 760;
      const context = await suite.newContext({ viewport });
      const page = await context.newPage();
      const found: Record<string, string[]> = {};
      // Both themes, then the one the page had.
      const sweep = async (name: string) => {
        const before = await page.evaluate(() => document.documentElement.dataset.theme ?? "");
        for (const theme of ["light", "dark"]) {
          await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
          const list = await allFindings(page);
          if (list.length > 0) found[`${name} (${theme})`] = list;
          if (SHOTS) {
            mkdirSync(SHOTS, { recursive: true });
            await page.screenshot({
              path: join(SHOTS, `${name.replace(/ /g, "-")}-${theme}-${viewport.width}x${viewport.height}.png`),
            });
          }
        }
        await page.evaluate((t) => (document.documentElement.dataset.theme = t), before);
      };
      await injectTestBridge(page);
      await page.goto(suite.client.origin + "/");

      // Sign in with the e-mailed code.
      await page.getByRole("heading", { name: "Sign in to Orvanet" }).waitFor({ timeout: 30_000 });
      await expect.poll(() => holds(page.getByLabel("Work email"))).toBe(true);
      await sweep("sign-in");
      await page.keyboard.type("cy@solo.test");
      await page.keyboard.press("Enter");
      await page.getByRole("heading", { name: "Check your email" }).waitFor();
      await expect.poll(() => holds(page.getByLabel("Six-digit code"))).toBe(true);
      await sweep("code");
      const { code } = (await (await fetchFresh(`${suite.service.url}/__control/code?email=cy@solo.test`)).json()) as {
        code: string;
      };
      await page.keyboard.type(code);
      await page.keyboard.press("Enter");

      // The introduction: each step is read from its heading, and Start working leaves focus on My queue's.
      await page.getByRole("heading", { name: "Welcome to Solo" }).waitFor({ timeout: 20_000 });
      await expect.poll(() => holds(page.getByRole("button", { name: "Next" }))).toBe(true);
      await sweep("introduction 1");
      await page.keyboard.press("Enter");
      await expect.poll(async () => (await focus(page)).tag).toBe("h2");
      await sweep("introduction 2");
      // Enter on the step's heading, where Next left the focus, moves on as Next does.
      await page.keyboard.press("Enter");
      await page.getByRole("heading", { level: 2, name: "How colleagues see you" }).waitFor();
      await expect.poll(async () => (await focus(page)).tag).toBe("h2");
      await sweep("introduction 3");
      await tabTo(page, page.getByRole("button", { name: "Start working" }));
      await page.keyboard.press("Enter");
      const queueHeading = page.getByRole("heading", { level: 1, name: "My queue" });
      await queueHeading.waitFor({ state: "attached", timeout: 20_000 });
      await expect.poll(() => holds(queueHeading)).toBe(true);

      // The first Ctrl+Space opens the Box, no click needed; its text field has focus.
      await page.keyboard.press("Control+Space");
      const box = page.getByRole("dialog", { name: "New request" });
      await box.waitFor();
      await expect.poll(() => holds(box.getByRole("textbox", { name: "What do you need?" }))).toBe(true);
      // Who may read it is a visible label tied to its choice.
      expect(await box.getByRole("radiogroup", { name: "Who can read it" }).count()).toBe(1);
      expect(await box.getByText("Who can read it", { exact: true }).isVisible()).toBe(true);
      await page.keyboard.type(REQUEST);
      await page.keyboard.press("Control+Enter");
      if (wide) {
        // A wide window follows the request to its subject on the map, the receipt docked there: focus goes to the
        // map's heading, and the receipt's Back leads home.
        const receipt = page.getByRole("region", { name: "Sent" });
        await receipt.getByRole("button", { name: "Back" }).waitFor({ timeout: 20_000 });
        await expect.poll(() => box.count()).toBe(0);
        await expect.poll(() => holds(page.getByRole("heading", { level: 1, name: "Subjects" }))).toBe(true);
        await sweep("journey");
        await tabTo(page, receipt.getByRole("button", { name: "Back" }));
        await page.keyboard.press("Enter");
      } else {
        // The receipt replaces the form the focus was in: focus stays in the Box until its Close.
        const close = box.getByRole("button", { name: "Close" }).last();
        await close.waitFor();
        await expect.poll(async () => (await focus(page)).dialog).toBe("New request");
        await sweep("receipt");
        for (const stop of await tabTo(page, close)) expect(stop.dialog).toBe("New request");
        await page.keyboard.press("Enter");
        await expect.poll(() => box.count()).toBe(0);
      }
      // Back on My queue's heading, where the Box was opened from.
      await expect.poll(() => holds(queueHeading)).toBe(true);

      // The new request waits in My queue; its page opens with focus on its title and the queue out of reach.
      const card = page
        .getByRole("article", { name: REQUEST })
        .getByRole("button", { name: new RegExp(`^${REQUEST}`) })
        .first();
      await card.waitFor({ timeout: 20_000 });
      await tabTo(page, card);
      await page.keyboard.press("Enter");
      const itemPage = page.getByRole("main", { name: "Conversation" });
      const title = itemPage.getByRole("heading", { level: 1, name: REQUEST });
      await title.waitFor();
      await expect.poll(() => holds(title)).toBe(true);
      expect(await title.getAttribute("tabindex")).toBe("-1");
      // Every Tab stop from there, round the page and back, is the page's own or above it, never the covered queue.
      const stops: Focus[] = [];
      for (let i = 0; i < 40; i++) {
        await page.keyboard.press("Tab");
        stops.push(await focus(page));
      }
      // Past the last control Tab leaves the page for the browser's own controls (the body holds focus meanwhile).
      expect(stops.filter((s) => s.covered)).toEqual([]);
      expect(stops.some((s) => s.text.startsWith("Back to"))).toBe(true);

      // Reply from the keyboard, with a mention picked from its menu: the focus goes back to the text after the
      // name, so typing goes on there and Ctrl+Enter sends.
      const reply = itemPage.getByRole("textbox", { name: "Reply" });
      await tabTo(page, reply);
      await page.keyboard.type("Thanks");
      await tabTo(page, itemPage.getByRole("button", { name: "Mention someone" }));
      await page.keyboard.press("Enter");
      const bo = page.getByRole("menuitem", { name: "Bo Books" });
      await bo.waitFor();
      await expect.poll(() => holds(bo)).toBe(true);
      await page.keyboard.press("Enter");
      await expect.poll(() => holds(reply)).toBe(true);
      await page.keyboard.type(REPLY);
      expect(await reply.inputValue()).toBe(`Thanks @Bo Books ${REPLY}`);
      await page.keyboard.press("Control+Enter");
      const sentReply = itemPage.locator(".conv-reply__body", { hasText: REPLY });
      await sentReply.waitFor();
      expect(await sentReply.textContent()).toBe(`Thanks @Bo Books ${REPLY}`);
      expect(await page.getByRole("menuitem", { name: "Bo Books" }).count()).toBe(0);
      expect((await focus(page)).body).toBe(false);

      // Escape closes the page and gives focus back to the card that opened it.
      await page.keyboard.press("Escape");
      await expect.poll(() => itemPage.count()).toBe(0);
      await expect.poll(() => holds(card)).toBe(true);

      // Settings opens from the keyboard with focus inside; its switches carry visible labels; Escape comes back.
      await page.keyboard.press("Control+Comma");
      const settings = page.getByRole("dialog", { name: "Settings" });
      await settings.waitFor();
      await expect.poll(async () => (await focus(page)).dialog).toBe("Settings");
      // Tab reaches the chosen section's tab, and the arrows move along the tabs to Appearance.
      for (const stop of await tabTo(page, settings.getByRole("tab", { selected: true })))
        expect(stop.dialog).toBe("Settings");
      const appearance = settings.getByRole("tab", { name: "Appearance" });
      for (let i = 0; i < 5 && !(await holds(appearance)); i++) await page.keyboard.press("ArrowRight");
      expect(await holds(appearance)).toBe(true);
      await page.keyboard.press("Enter");
      await expect.poll(() => appearance.getAttribute("aria-selected")).toBe("true");
      for (const name of ["Queue layout", "Theme"]) {
        expect(await settings.getByRole("radiogroup", { name }).count()).toBe(1);
        expect(await settings.getByText(name, { exact: true }).isVisible()).toBe(true);
      }
      // The theme's choices are one Tab stop; the arrows move between them and Space takes one.
      const theme = settings.getByRole("radiogroup", { name: "Theme" });
      for (const stop of await tabTo(page, theme.getByRole("radio", { checked: true })))
        expect(stop.dialog).toBe("Settings");
      const dark = theme.getByRole("radio", { name: "Dark" });
      for (let i = 0; i < 3 && !(await holds(dark)); i++) await page.keyboard.press("ArrowRight");
      expect(await holds(dark)).toBe(true);
      await page.keyboard.press("Space");
      await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe("dark");
      await page.keyboard.press("Escape");
      await expect.poll(() => settings.count()).toBe(0);
      await expect.poll(() => holds(card)).toBe(true);

      // F1 shows every key with focus inside the sheet; Escape comes back.
      await page.keyboard.press("F1");
      const help = page.getByRole("dialog", { name: "Shortcuts and help" });
      await help.waitFor();
      await expect.poll(async () => (await focus(page)).dialog).toBe("Shortcuts and help");
      expect(await help.getByRole("row").filter({ hasText: "Go to the search field" }).count()).toBe(1);
      await page.keyboard.press("Escape");
      await expect.poll(() => help.count()).toBe(0);
      await expect.poll(() => holds(card)).toBe(true);

      // Ctrl+F goes to the search field, from an item's page too, which it closes as the search lies under it.
      const search = page.getByRole("searchbox", { name: "Search" });
      await page.keyboard.press("Enter");
      await title.waitFor();
      await page.keyboard.press("Control+f");
      await expect.poll(() => itemPage.count()).toBe(0);
      await expect.poll(() => holds(search)).toBe(true);
      await page.keyboard.type("chairs");
      await expect.poll(() => search.inputValue()).toBe("chairs");
      expect(JSON.stringify(found, null, 1)).toBe("{}");
    },
    300_000,
  );
});
