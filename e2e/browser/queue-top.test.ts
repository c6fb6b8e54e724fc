// The top of My queue in Chromium against the local service: an administrator whose company's AI budget is paused
// for the day or the month sees the matching line above the work, a member does not; the setup list is theirs too.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { acme, FINANCE, GENERAL } from "../acme";
import { injectTestBridge } from "./inject-bridge";
import { freshRecord, seedSignIn, useBrowserSuite } from "./support";

const TODAY =
  "AI matching is paused until tomorrow: today’s limit is reached. Requests are matched the basic way meanwhile; nothing is lost.";
const MONTH =
  "AI matching has reached this month’s limit. Requests are matched the basic way until next month; nothing is lost.";

describe("the top of My queue", () => {
  const suite = useBrowserSuite({
    seed: acme({ timezone: "Europe/Stockholm", areas: [{ ...FINANCE, aliases: ["invoice"] }, GENERAL] }),
  });

  async function queueOf(email: string): Promise<Page> {
    const person = suite.team.people.find((p) => p.email === email)!;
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
    return page;
  }

  it("shows an administrator the line of the day's or the month's pause, and a member neither", async () => {
    for (const [reason, line, other] of [
      ["day", TODAY, MONTH],
      ["month", MONTH, TODAY],
    ] as const) {
      suite.service.state.aiBudget.set(suite.team.companyId, { paused: true, reason });
      const admin = await queueOf("ada@acme.test");
      await admin.getByText(line).waitFor({ timeout: 20_000 });
      expect(await admin.getByText(other).count()).toBe(0);
      // The administrator's setup list stands there too; the line comes first.
      await admin.getByRole("heading", { name: "Set up Acme" }).waitFor();
      const order = await admin
        .locator(".queue-above")
        .evaluate((el) => Array.from(el.children).map((c) => c.className));
      expect(order[0]).toContain("queue-above__pause");

      const member = await queueOf("bo@acme.test");
      await member.getByRole("tab", { name: "My queue" }).waitFor();
      // The member's record has loaded (their subject is there) and still no line or setup list.
      await member
        .getByText("Nothing needs you right now.")
        .or(member.locator(".queue-card").first())
        .first()
        .waitFor({ timeout: 20_000 });
      expect(await member.getByText(TODAY).count()).toBe(0);
      expect(await member.getByText(MONTH).count()).toBe(0);
      expect(await member.getByRole("heading", { name: "Set up Acme" }).count()).toBe(0);
    }
  });
});
