// Accessibility findings as the browser suites read them, on a page at rest: the serious and critical ones, or
// every finding of WCAG 2.2 AA and axe's best practices with the few that stay named beside their reason.
import AxeBuilder from "@axe-core/playwright";
import type { Page } from "playwright-core";

export const WCAG_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

/** Waits until every transition and finite animation has ended. A layer still fading in, or a button's colour
 * halfway through a theme change, would otherwise be measured for contrast. */
export async function atRest(page: Page): Promise<void> {
  await page.evaluate(() => {
    const ending = document
      .getAnimations()
      // A scroll-driven animation (the tab strip's fading edges) ends only when scrolled; a repeating one never.
      .filter(
        (a) =>
          a.playState === "running" &&
          a.timeline === document.timeline &&
          a.effect?.getComputedTiming().endTime !== Infinity,
      )
      .map((a) => a.finished.catch(() => undefined));
    // Every such animation here lasts well under a second; the bound only keeps an unforeseen one from hanging.
    return Promise.race([Promise.all(ending), new Promise((done) => setTimeout(done, 3000))]);
  });
}

/** "rule: target, target" for each serious or critical finding, on the whole page or only inside `within`. */
export async function seriousFindings(
  page: Page,
  options: { within?: string; tags?: string[] } = {},
): Promise<string[]> {
  await atRest(page);
  let axe = new AxeBuilder({ page }).withTags(options.tags ?? WCAG_AA);
  if (options.within) axe = axe.include(options.within);
  return (await axe.analyze()).violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

/** WCAG 2.2 AA and axe's best practices: every rule the whole-client sweep runs. */
export const EVERY_RULE = [...WCAG_AA, "wcag22aa", "best-practice"];

/** A finding that stays, with why: the rule, the part of the page it is about, and the reason. */
export interface KnownFinding {
  rule: string;
  /** Matched against the finding's target selector. */
  target: RegExp;
  reason: string;
}

/**
 * "rule (impact): target, target" for every finding of every impact, on the whole page or only inside `within`,
 * leaving out the nodes that `known` names.
 */
export async function allFindings(
  page: Page,
  options: { within?: string; known?: readonly KnownFinding[] } = {},
): Promise<string[]> {
  await atRest(page);
  let axe = new AxeBuilder({ page }).withTags(EVERY_RULE);
  if (options.within) axe = axe.include(options.within);
  const known = options.known ?? [];
  return (await axe.analyze()).violations.flatMap((v) => {
    const targets = v.nodes
      .map((n) => n.target.join(" "))
      .filter((t) => !known.some((k) => k.rule === v.id && k.target.test(t)));
    return targets.length === 0 ? [] : [`${v.id} (${v.impact ?? "minor"}): ${targets.join(", ")}`];
  });
}
