// Every place in all eight languages at the smallest window (420×480): no label, tab, button or heading has text
// that runs past its box or ends cut off, and the document's language is the one shown. With
// ORVANET_LANG_SHOTS=<folder> it also leaves pictures of My queue, an item page, Settings and Progress there.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { Language } from "@orvanet/shared";
import { en, type Copy } from "../../web/src/copy/en";
import { withFallback } from "../../web/src/copy";
import { clientId } from "../service/testkit";
import { acme, FACILITIES, FINANCE, GENERAL } from "../acme";
import { injectTestBridge } from "./inject-bridge";
import { fetchFresh, freshRecord, seedSignIn, useBrowserSuite } from "./support";

const START = Date.parse("2026-10-01T00:00:00.000Z");
const SHOTS = process.env.ORVANET_LANG_SHOTS;
const ALL: Language[] = ["en", "de", "fr", "it", "es", "pl", "nl", "sv"];
// ORVANET_LANGS=de,fr narrows the run while mending one language.
const LANGUAGES = ALL.filter((l) => !process.env.ORVANET_LANGS || process.env.ORVANET_LANGS.split(",").includes(l));
const SIZE = { width: 420, height: 480 };

async function tableOf(language: Language): Promise<Copy> {
  if (language === "en") return en;
  return withFallback((await import(`../../web/src/copy/${language}/index.ts`)).default);
}

/** Text in a label, tab, button or heading that is wider than its box, or cut with an ellipsis or a line clamp,
 * and tab rows that scroll their tabs out of sight. Text people wrote (`userText`) may be cut. */
function overflowing(page: Page, userText: string[]): Promise<string[]> {
  return page.evaluate((userText) => {
    const found: string[] = [];
    const named =
      "button, [role=tab], [role=tablist], [role=menuitem], [role=option], label, legend, h1, h2, h3, h4, [role=heading], th, .ui-badge, .ui-page__subtitle";
    const written = (text: string) => userText.some((u) => text.includes(u));
    for (const el of Array.from(document.body.querySelectorAll("*")) as HTMLElement[]) {
      // Text kept for screen readers only sits in a 1px box on purpose.
      if (el.offsetWidth <= 2 || el.offsetHeight <= 2 || el.getClientRects().length === 0) continue;
      const style = getComputedStyle(el);
      if (style.visibility === "hidden") continue;
      const cuts =
        style.textOverflow === "ellipsis" || (style.webkitLineClamp !== "none" && style.webkitLineClamp !== "");
      if (!cuts && !el.matches(named)) continue;
      const text = (el.innerText || el.getAttribute("aria-label") || "").trim().replace(/\s+/g, " ");
      if (text === "" || written(text)) continue;
      const wide = el.scrollWidth > el.clientWidth + 1 && el.clientWidth > 0;
      const tall =
        style.webkitLineClamp !== "none" && style.webkitLineClamp !== "" && el.scrollHeight > el.clientHeight + 1;
      if (wide || tall)
        found.push(
          `${el.tagName.toLowerCase()}${el.getAttribute("role") ? `[${el.getAttribute("role")}]` : ""}.${el.className}: ${text.slice(0, 80)}`,
        );
    }
    return [...new Set(found)];
  }, userText);
}

describe("every place in all eight languages at 420×480", () => {
  const suite = useBrowserSuite({
    seed: acme({ timezone: "Europe/Berlin", areas: [FINANCE, FACILITIES, GENERAL] }),
    start: START,
  });

  async function request(email: string, body: string): Promise<void> {
    const person = suite.who(email);
    await fetchFresh(`${suite.service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${person.token}` },
      body: JSON.stringify({ id: clientId("i"), body, visibility: "public", urgent: false }),
    });
  }

  async function shoot(page: Page, language: Language, name: string): Promise<void> {
    if (!SHOTS) return;
    mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: join(SHOTS, `${language}-${name}.png`) });
  }

  it("cuts no text and names the document's language", async () => {
    // One request for each language's own history (an item is snoozed only once), and one more in the queue.
    for (const language of LANGUAGES) await request("bo@acme.test", `The office chairs in room ${language} are broken`);
    await request("bo@acme.test", "Please order more printer paper for the office");
    const found: Record<string, string[]> = {};
    // What people wrote may be cut short on a card; only the product's own words must fit.
    const written = ["The office chairs", "printer paper", "Ada Admin", "Bo Books", "ada@acme.test"];
    const ada = suite.who("ada@acme.test");
    for (const language of LANGUAGES) {
      const c = await tableOf(language);
      const context = await suite.newContext({ viewport: SIZE, reducedMotion: "reduce" });
      const page = await context.newPage();
      await page.clock.setSystemTime(new Date(suite.now()));
      await page.addInitScript((l) => localStorage.setItem("orvanet.language", l), language);
      await injectTestBridge(page);
      const session = {
        token: ada.token,
        companyId: suite.team.companyId,
        personId: ada.id,
        expiresAt: "2999-01-01T00:00:00.000Z",
      };
      await seedSignIn(page, session, freshRecord(ada.id, new Date(START).toISOString(), "Europe/Berlin"));
      await page.goto(suite.client.origin + "/");
      await page.getByRole("tab", { name: c.work.queueTab }).waitFor();
      expect(await page.evaluate(() => document.documentElement.lang)).toBe(language);

      const check = async (name: string) => {
        // The pointer leaves the button it last pressed, so no tooltip lies over the place.
        await page.mouse.move(SIZE.width - 4, SIZE.height - 4);
        await page.waitForTimeout(150);
        const list = await overflowing(page, written);
        if (list.length > 0) found[`${language} ${name}`] = list;
        if (process.env.ORVANET_LANG_ALL_SHOTS) await shoot(page, language, name.replace(/ /g, "-"));
      };
      const drawer = () => page.getByRole("button", { name: c.frame.openPlaces }).click();
      const choose = async (label: string) => {
        await drawer();
        await page
          .getByRole("navigation", { name: c.frame.places })
          .getByRole("button", { name: new RegExp(`^${label}`) })
          .click();
      };

      const mine = `The office chairs in room ${language} are broken`;
      await page.getByText(mine).first().waitFor({ timeout: 20_000 });
      await check("my-queue");
      await shoot(page, language, "my-queue");
      await drawer();
      await check("places");
      await page.keyboard.press("Escape");
      for (const place of ["sent", "subjects", "people", "archive", "connections", "progress"] as const) {
        await choose(c.frame[place]);
        await expect.poll(() => page.locator("[data-place]").getAttribute("data-place")).toBe(place);
        await check(place);
        if (place === "progress") await shoot(page, language, "progress");
      }
      await choose(c.frame.queue);
      await page.getByRole("button", { name: c.frame.settings }).first().click();
      const sheet = page.getByRole("dialog").first();
      await sheet.waitFor();
      for (const tab of ["profile", "notifications", "focus", "appearance", "company", "account"] as const) {
        const trigger = sheet.getByRole("tab", { name: c.settings[tab], exact: true });
        if ((await trigger.count()) === 0) continue;
        await trigger.click();
        await check(`settings ${tab}`);
        if (tab === "profile") await shoot(page, language, "settings");
      }
      await page.keyboard.press("Escape");
      await page.getByRole("button", { name: c.frame.write }).first().click();
      await page.getByRole("dialog", { name: c.box.title }).waitFor();
      await check("box");
      await page.keyboard.press("Escape");
      await page.getByRole("button", { name: c.frame.help }).first().click();
      await page.getByRole("dialog", { name: c.frame.helpTitle }).waitFor();
      await check("help");
      await page.keyboard.press("Escape");
      // An item with the reader's own actions in its history: snoozed, then woken.
      await page
        .getByRole("article", { name: mine })
        .getByRole("button", { name: new RegExp(mine) })
        .first()
        .click();
      await expect.poll(() => page.locator(".frame[data-item]").getAttribute("data-item")).not.toBe("");
      await page.getByRole("button", { name: c.conversation.snooze, exact: true }).first().click();
      const snooze = page.getByRole("dialog", { name: c.conversation.snoozeTitle });
      await snooze.getByRole("radio", { name: new RegExp(c.conversation.snoozeTomorrow) }).click();
      await snooze.getByLabel(c.conversation.snoozeReason).fill("—");
      await check("snooze");
      await snooze.getByRole("button", { name: c.conversation.snooze, exact: true }).click();
      await shoot(page, language, "snoozed");
      await page.getByRole("button", { name: c.conversation.wake, exact: true }).first().click();
      await page.getByText(c.conversation.eventWokenYou).first().waitFor({ timeout: 20_000 });
      await check("item-page");
      await shoot(page, language, "item-page");
      await context.close();
    }
    expect(JSON.stringify(found, null, 1)).toBe("{}");
  }, 600_000);
});
