// The design system's gallery in Chromium under the shell's policy header: no policy violation (the scroll lock
// of dialogs and menus inserts a style element that must carry the page's nonce), no serious or critical
// accessibility finding in either theme, at the smallest and a large window, with the layers open.
// ORVANET_UI_SHOTS=<folder> also saves screenshots there.
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { seriousFindings as findingsOf, WCAG_AA } from "./axe";
import { useBrowserSuite } from "./support";

const GALLERY = resolve(__dirname, "../../web/test/support/ui-gallery.tsx");
const SHOTS = process.env.ORVANET_UI_SHOTS;

const SIZES = [
  { name: "small", width: 420, height: 480 },
  { name: "large", width: 1440, height: 900 },
] as const;
const THEMES = ["light", "dark"] as const;

/** Serious and critical findings on the page, or only inside `within` (an open layer), best practices included. */
const seriousFindings = (page: Page, within?: string) =>
  findingsOf(page, { within, tags: [...WCAG_AA, "best-practice"] });

describe("the design system gallery in Chromium", () => {
  // The client's own document (theme script, nonce'd style element) with the gallery as its module.
  const suite = useBrowserSuite({ entry: GALLERY });
  beforeAll(() => {
    if (SHOTS) mkdirSync(SHOTS, { recursive: true });
  });

  async function open(theme: (typeof THEMES)[number], size: (typeof SIZES)[number]) {
    const context = await suite.newContext({
      viewport: { width: size.width, height: size.height },
      reducedMotion: "reduce",
    });
    const page = await context.newPage();
    await page.addInitScript((value) => {
      localStorage.setItem("orvanet.theme", value);
      const seen: string[] = [];
      (window as unknown as { __violations: string[] }).__violations = seen;
      document.addEventListener("securitypolicyviolation", (e) => seen.push(`${e.violatedDirective} ${e.blockedURI}`));
    }, theme);
    await page.goto(suite.client.origin + "/");
    await page.getByRole("heading", { name: "Design system" }).waitFor();
    const violations = () => page.evaluate(() => (window as unknown as { __violations: string[] }).__violations);
    const shot = async (name: string) => {
      if (SHOTS) await page.screenshot({ path: join(SHOTS, `${name}-${theme}-${size.width}x${size.height}.png`) });
    };
    return { page, violations, shot };
  }

  it("locks the page's scroll behind a modal popover with the page's nonce and breaks no policy", async () => {
    const { page, violations } = await open("light", SIZES[1]);
    const nonce = await page.evaluate(() => document.querySelector("style")!.nonce);
    expect(nonce).not.toBe("");
    const opener = page.getByRole("button", { name: "Rename", exact: true });
    await opener.click();
    const popover = page.getByRole("dialog", { name: "Rename subject" });
    await popover.waitFor();
    const locked = await page.evaluate(() => ({
      overflow: getComputedStyle(document.body).overflow,
      inserted: Array.from(document.querySelectorAll("style"))
        .slice(1)
        .map((s) => s.nonce),
    }));
    // The scroll lock's style element applied: it carried the nonce the policy allows.
    expect(locked.overflow).toBe("hidden");
    expect(locked.inserted.length).toBeGreaterThan(0);
    expect(locked.inserted.every((n) => n === nonce)).toBe(true);
    await page.keyboard.press("Escape");
    await popover.waitFor({ state: "detached" });
    expect(await opener.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await violations()).toEqual([]);
  });

  it("keeps Tab inside a dialog with the save confirmation in its cycle, closes on Escape and gives focus back", async () => {
    const { page, violations } = await open("dark", SIZES[0]);
    const opener = page.getByRole("button", { name: "Open dialog" });
    await opener.click();
    const dialog = page.getByRole("dialog", { name: "Delete this subject?" });
    await dialog.waitFor();
    for (let i = 0; i < 6; i += 1) {
      await page.keyboard.press(i % 2 ? "Shift+Tab" : "Tab");
      await page.keyboard.press("Tab");
      expect(await dialog.evaluate((el) => el.contains(document.activeElement))).toBe(true);
    }
    // A save confirmation on screen joins the dialog's Tab cycle, above the dimmed page.
    await page.evaluate(() => (window as unknown as { __confirmSave: () => void }).__confirmSave());
    const card = page.getByRole("button", { name: "Dismiss confirmation" });
    await card.waitFor();
    await dialog.getByRole("button", { name: "Delete" }).focus();
    await page.keyboard.press("Tab");
    expect(await card.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.press("Tab");
    expect(await dialog.evaluate((el) => el.contains(document.activeElement))).toBe(true);
    await card.click();
    expect(await dialog.isVisible()).toBe(true);
    await dialog.getByRole("button", { name: "Cancel" }).focus();
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    expect(await opener.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await violations()).toEqual([]);
  });

  it("gives focus back to a menu's button when a dialog opened from one of its items closes", async () => {
    const { page } = await open("light", SIZES[1]);
    const actions = page.getByRole("button", { name: "Actions" });
    for (const close of ["Escape", "the close button"] as const) {
      await actions.click();
      await page.getByRole("menuitem", { name: "Snooze…" }).click();
      const dialog = page.getByRole("dialog", { name: "Snooze until" });
      await dialog.waitFor();
      expect(await dialog.evaluate((el) => el.contains(document.activeElement))).toBe(true);
      if (close === "Escape") await page.keyboard.press("Escape");
      else await dialog.getByRole("button", { name: "Close" }).click();
      await dialog.waitFor({ state: "detached" });
      expect(await actions.evaluate((el) => el === document.activeElement), close).toBe(true);
    }
  });

  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`has no serious accessibility finding in the ${theme} theme at ${size.width}×${size.height}, with every layer open`, async () => {
        const { page, violations, shot } = await open(theme, size);
        await shot("gallery");
        if (SHOTS) {
          for (const part of [1, 2, 3]) {
            await page.evaluate(
              (n) => document.querySelector(".ui-page__body")!.scrollTo({ top: n * (window.innerHeight - 120) }),
              part,
            );
            await shot(`gallery-${part}`);
          }
          await page.evaluate(() => document.querySelector(".ui-page__body")!.scrollTo({ top: 0 }));
        }
        // The whole page once per theme (the slow part); the layers at both sizes.
        if (size.width >= 760) expect(await seriousFindings(page)).toEqual([]);

        await page.getByRole("button", { name: "Open dialog" }).click();
        await page.getByRole("dialog").waitFor();
        await shot("dialog");
        expect(await seriousFindings(page, '[role="dialog"]')).toEqual([]);
        await page.keyboard.press("Escape");

        await page.getByRole("button", { name: "Actions" }).click();
        await page.getByRole("menu").waitFor();
        await shot("menu");
        expect(await seriousFindings(page, '[role="menu"]')).toEqual([]);
        await page.keyboard.press("Escape");
        await page.getByRole("menu").waitFor({ state: "detached" });

        await page.getByRole("button", { name: "Open sheet" }).click();
        await page.getByRole("dialog", { name: "Settings" }).waitFor();
        await shot("sheet");
        expect(await seriousFindings(page, '[role="dialog"]')).toEqual([]);
        await page.keyboard.press("Escape");

        await page.getByRole("button", { name: "Leave company" }).click();
        const confirm = page.getByRole("alertdialog", { name: "Leave Acme Ltd?" });
        await confirm.getByRole("button", { name: "Leave company" }).click();
        await confirm.getByRole("alert").waitFor();
        await shot("confirm");
        expect(await seriousFindings(page, '[role="alertdialog"]')).toEqual([]);
        await page.keyboard.press("Escape");
        await confirm.waitFor({ state: "detached" });

        await page.getByRole("button", { name: "Save settings" }).click();
        await page.getByRole("button", { name: "Show toast" }).click();
        await page.getByRole("status").filter({ hasText: "Request marked done." }).waitFor();
        if (size.width < 760) {
          // The sidebar has become a drawer.
          expect(await page.getByRole("navigation", { name: "Places" }).count()).toBe(0);
          await page.getByRole("button", { name: "Show places" }).click();
          await page.getByRole("dialog", { name: "Places" }).waitFor();
          await shot("drawer");
          expect(await seriousFindings(page, '[role="dialog"]')).toEqual([]);
          await page.keyboard.press("Escape");
        } else {
          await shot("toast");
          expect(await page.getByRole("navigation", { name: "Places" }).count()).toBe(1);
        }
        expect(await violations()).toEqual([]);
        // axe over the whole gallery takes a while on a busy machine.
      }, 150_000);
    }
  }

  // What a person needs to tell a button's state at a glance, measured on the drawn page.
  for (const theme of THEMES) {
    it(`draws primary buttons that stand out and disabled ones that are hollow, in the ${theme} theme`, async () => {
      const { page } = await open(theme, SIZES[1]);
      const measured = await page.evaluate(() => {
        const rgb = (text: string): number[] => (text.match(/[\d.]+/g) ?? []).map(Number);
        const luminance = ([r, g, b]: number[]) => {
          const f = (c: number) => ((c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
          return 0.2126 * f(r!) + 0.7152 * f(g!) + 0.0722 * f(b!);
        };
        const ratio = (a: number[], b: number[]) => {
          const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
          return (hi! + 0.05) / (lo! + 0.05);
        };
        const opaque = (c: number[]) => c.length < 4 || c[3] === 1;
        // The colour a button stands on: the nearest box behind it that is painted.
        const surface = (el: Element) => {
          for (let at = el.parentElement; at; at = at.parentElement) {
            const c = rgb(getComputedStyle(at).backgroundColor);
            if (opaque(c) && c.length >= 3) return c;
          }
          return [255, 255, 255];
        };
        const buttons = Array.from(document.querySelectorAll<HTMLButtonElement>(".ui-button--primary"));
        const enabled = buttons
          .filter((b) => !b.disabled)
          .map((b) => {
            const style = getComputedStyle(b);
            const fill = rgb(style.backgroundColor);
            return {
              name: b.textContent,
              text: ratio(rgb(style.color), fill),
              edge: ratio(rgb(style.borderTopColor), surface(b)),
              fill: style.backgroundColor,
              border: style.borderTopStyle,
            };
          });
        const disabled = buttons
          .filter((b) => b.disabled)
          .map((b) => {
            const style = getComputedStyle(b);
            return { fill: style.backgroundColor, border: style.borderTopStyle };
          });
        return { enabled, disabled };
      });
      expect(measured.enabled.length).toBeGreaterThan(2);
      for (const b of measured.enabled) {
        expect(b.text, `${b.name}: text against the button`).toBeGreaterThanOrEqual(4.5);
        expect(b.edge, `${b.name}: the button against its surface`).toBeGreaterThanOrEqual(3);
      }
      // Disabled differs in kind, not in shade: no fill and a dashed edge where enabled ones are filled and solid.
      expect(measured.disabled).toEqual([{ fill: "rgba(0, 0, 0, 0)", border: "dashed" }]);
      expect(measured.enabled.every((b) => b.fill !== "rgba(0, 0, 0, 0)" && b.border === "solid")).toBe(true);
    });
  }

  it("draws only the rows on screen of a list of 500", async () => {
    const { page } = await open("light", SIZES[1]);
    const list = page.getByRole("list", { name: "Requests" });
    const drawn = await list.getByRole("listitem").count();
    expect(drawn).toBeGreaterThan(3);
    expect(drawn).toBeLessThan(40);
    await list.evaluate((el) => el.scrollTo({ top: 52 * 300 }));
    await page.getByRole("button", { name: /^Request 301:/ }).waitFor();
  });
});
