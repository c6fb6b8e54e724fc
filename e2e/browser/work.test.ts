// Writing a request and working the queue in Chromium against the local service: a request written while the
// service refuses new items, a request and a done whose answers are lost after the service took them, claims and
// their refusal, "Not mine" into a shared subject, a request's routing told once in its history, done with undo,
// and pins and order across a reload.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { LoggedRequest } from "../service/server";
import { canClaimItem } from "@orvanet/shared";
import { clientId } from "../service/testkit";
import { seriousFindings } from "./axe";
import { ADA, acme, BO, CY, FACILITIES, FINANCE, GENERAL } from "../acme";
import { injectTestBridge, type TestBridge } from "./inject-bridge";
import { fetchFresh, freshRecord, loseAnswers, seedSignIn, useBrowserSuite, workspace } from "./support";

// The browser's and the service's clock start here (a Thursday in Sydney), then run.
const START = Date.parse("2026-10-01T00:00:00.000Z");

describe("writing and working requests against the local service", () => {
  const suite = useBrowserSuite({
    seed: acme({
      timezone: "Australia/Sydney",
      people: [ADA, BO, CY],
      areas: [FINANCE, { ...FACILITIES, owners: [BO.email, CY.email] }, GENERAL],
    }),
    start: START,
  });

  const who = suite.who;
  const areaOf = (name: string) => suite.team.areas.find((a) => a.name === name)!.id;

  async function signedIn(
    email: string,
    viewport = { width: 1280, height: 860 },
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
    await page.goto(suite.client.origin + "/");
    await page.getByRole("tab", { name: "My queue" }).waitFor();
    return { page, bridge };
  }

  const sent = (kind: string, path = "/ops"): LoggedRequest[] =>
    suite.service
      .requests()
      .filter(
        (r) =>
          r.method === "POST" &&
          r.path === path &&
          (path !== "/ops" || JSON.stringify(r.body ?? "").includes(`"kind":"${kind}"`)),
      );

  async function waitFor(check: () => boolean, ms = 15_000): Promise<void> {
    const until = Date.now() + ms;
    while (!check()) {
      if (Date.now() > until) {
        if (process.env.ORVANET_DEBUG)
          console.log(
            suite.service
              .requests()
              .map((r) => `${r.method} ${r.path} ${r.scripted ?? ""}`)
              .join("\n"),
          );
        throw new Error("timed out waiting");
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  it("holds a request while the service refuses it and sends it once when it is back", async () => {
    suite.service.script("POST", "/items", [{ status: 503 }, { status: 503 }, { status: 503 }]);
    const { page, bridge } = await signedIn("ada@acme.test");
    await bridge.send("open-box", null);
    const box = page.getByRole("dialog", { name: "New request" });
    await box.getByRole("textbox", { name: "What do you need?" }).fill("Please pay the overdue invoice from Nordlys");
    await box.getByRole("combobox", { name: "Due" }).selectOption("on");
    await box.getByLabel("Due date").fill("2026-10-03");
    await box.getByRole("button", { name: "Send" }).click();
    // The receipt shows in the Box, then docked over the Subjects map once the journey starts there. While the
    // service refuses it, it is named as not sent; once the service has it, as sent.
    await expect.poll(() => page.getByRole("region", { name: "Not sent yet" }).isVisible()).toBe(true);
    const receipt = page.getByRole("region", { name: "Sent" });
    // Saved before the first send: the stored record holds the create when the first POST /items arrives.
    await waitFor(() => sent("", "/items").length >= 1);
    const stored = JSON.parse((await bridge.stores())[workspace(suite.team.companyId, who("ada@acme.test").id)]!);
    const create = stored.pending.find((op: { kind: string }) => op.kind === "create");
    expect(create.payload.dueAt).toBe("2026-10-03T07:00:00.000Z");
    // It reaches the service once, then the receipt names the owner and the subject.
    await waitFor(() => suite.service.state.items.size > 0, 30_000);
    await expect.poll(() => receipt.getByText("With Bo Books · Finance").isVisible(), { timeout: 20_000 }).toBe(true);
    const answered = suite.service.requests().filter((r) => r.path === "/items" && r.scripted === undefined);
    expect(answered).toHaveLength(1);
    expect([...suite.service.state.items.values()][0]!.dueAt).toBe("2026-10-03T07:00:00.000Z");
  });

  // A request sent straight to the service, as another device would; answers with the stored item.
  async function request(email: string, body: string, areaName?: string, dueAt?: string): Promise<{ id: string }> {
    const res = await fetchFresh(`${suite.service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${who(email).token}` },
      body: JSON.stringify({
        id: clientId("i"),
        body,
        visibility: "public",
        urgent: false,
        clarifyingAreaId: areaName ? areaOf(areaName) : null,
        ...(dueAt ? { dueAt } : {}),
      }),
    });
    const answer = (await res.json()) as { item: { id: string } };
    return answer.item;
  }

  const opsOf = (kind: string) =>
    suite.service
      .requests()
      .filter((r) => r.method === "POST" && r.path === "/ops")
      .flatMap(
        (r) =>
          (JSON.parse(r.body || "{}").ops ?? []) as { id: string; kind: string; payload: Record<string, unknown> }[],
      )
      .filter((op) => op.kind === kind);
  const card = (page: Page, body: string) => page.getByRole("article", { name: body });

  it("sends a request again whose answer was lost after the service took it, and it arrives once", async () => {
    const { page, bridge } = await signedIn("ada@acme.test");
    const lost = await loseAnswers(page, "/items");
    await bridge.send("open-box", null);
    const box = page.getByRole("dialog", { name: "New request" });
    await box.getByRole("textbox", { name: "What do you need?" }).fill("Please pay the invoice from Vestland");
    await box.getByRole("button", { name: "Send" }).click();
    const receipt = page.getByRole("region", { name: "Sent" });
    await expect.poll(() => receipt.getByText("With Bo Books · Finance").isVisible(), { timeout: 20_000 }).toBe(true);
    // The page saw its request fail, and sent it again itself, with the same id.
    expect(lost.lost).toBe(1);
    expect(lost.failures).toEqual(["net::ERR_CONNECTION_RESET"]);
    const sends = suite.service
      .requests()
      .filter((r) => r.method === "POST" && r.path === "/items")
      .map((r) => JSON.parse(r.body).id);
    expect(sends).toHaveLength(2);
    expect(sends[1]).toBe(sends[0]);
    expect(
      [...suite.service.state.items.values()].filter((i) => i.body === "Please pay the invoice from Vestland"),
    ).toHaveLength(1);
  });

  it("marks work done once when the answer to the done was lost after the service took it", async () => {
    const item = await request("cy@acme.test", "Order new toner for the printer", "General");
    const { page } = await signedIn("ada@acme.test");
    const lost = await loseAnswers(page, "/ops");
    await card(page, "Order new toner for the printer").getByRole("button", { name: "Done" }).click();
    await waitFor(() => opsOf("done").length === 2, 30_000);
    expect(lost.failures).toEqual(["net::ERR_CONNECTION_RESET"]);
    const [first, again] = opsOf("done");
    expect(again!.id).toBe(first!.id);
    expect(suite.service.state.items.get(item.id)?.state).toBe("done");
    const closings = suite.service.state.events.filter((e) => e.event.itemId === item.id && e.event.kind === "closed");
    expect(closings).toHaveLength(1);
    // Nothing of it waits on the device any more.
    await expect.poll(() => card(page, "Order new toner for the printer").isVisible()).toBe(false);
    await new Promise((r) => setTimeout(r, 2_000));
    expect(opsOf("done")).toHaveLength(2);
  });

  it("puts a refused claim back, lists it with the service's words, and tries the same operation again", async () => {
    const item = await request("bo@acme.test", "The office chairs in room 3 are broken", "Facilities");
    suite.service.script("POST", "/ops", [
      { status: 409, body: { error: "This work changed. Review its current status and try again." } },
    ]);
    const { page } = await signedIn("cy@acme.test");
    await card(page, "The office chairs in room 3 are broken")
      .getByRole("button", { name: "Claim", exact: true })
      .click();
    const attention = page
      .getByRole("region", { name: "Actions needing attention" })
      .or(page.getByText("Actions needing attention"));
    await attention.first().waitFor({ timeout: 20_000 });
    await expect
      .poll(() =>
        page.locator(".attention").getByText("This work changed. Review its current status and try again.").isVisible(),
      )
      .toBe(true);
    // The item is back, unclaimed.
    await expect
      .poll(() =>
        card(page, "The office chairs in room 3 are broken")
          .getByRole("button", { name: "Claim", exact: true })
          .isVisible(),
      )
      .toBe(true);
    await page.locator(".attention").getByRole("button", { name: "Try again" }).click();
    await waitFor(() => suite.service.state.items.get(item.id)?.ownerId === who("cy@acme.test").id, 20_000);
    const claims = opsOf("claim");
    expect(claims).toHaveLength(2);
    expect(claims[1]!.id).toBe(claims[0]!.id);
  });

  it('sends "Not mine" into a shared subject once, after the undo window, with that subject and no owner', async () => {
    const item = await request("cy@acme.test", "The office chairs and desks need repair", "General");
    const { page } = await signedIn("ada@acme.test");
    const row = card(page, "The office chairs and desks need repair");
    await row.getByRole("button", { name: "Not mine" }).click();
    await page.getByRole("menuitem", { name: "Send to Bo Books" }).click();
    await expect.poll(() => row.isVisible()).toBe(false);
    expect(opsOf("reassign")).toHaveLength(0);
    await waitFor(() => opsOf("reassign").length === 1, 20_000);
    expect(opsOf("reassign")[0]!.payload).toMatchObject({ areaId: areaOf("Facilities"), toOwnerId: null });
    await waitFor(() => suite.service.state.items.get(item.id)?.areaId === areaOf("Facilities"));
    const stored = suite.service.state.items.get(item.id)!;
    expect(stored.ownerId).toBeNull();
    for (const email of ["bo@acme.test", "cy@acme.test"]) expect(canClaimItem(stored, who(email).id)).toBe(true);
  });

  it("tells a request's routing once in its history: the subject it went to, and who moved it there", async () => {
    suite.service.script("POST", "/items", [{ status: 503 }, { status: 503 }, { status: 503 }]);
    const { page, bridge } = await signedIn("ada@acme.test");
    const itemPage = page.getByRole("main", { name: "Conversation" });
    const lines = () => itemPage.locator(".conv-event span").allTextContents();
    const stored = async () =>
      JSON.parse((await bridge.stores())[workspace(suite.team.companyId, who("ada@acme.test").id)]!) as {
        events: { id: string }[];
      };
    const open = async (body: string) => {
      await page.getByRole("searchbox", { name: "Search" }).fill(body);
      await page.locator(".frame-search__results").getByText(body).first().click();
      await itemPage.waitFor();
    };
    // Held by this device while the service refuses it: the subject it was matched to here is named.
    await bridge.send("open-box", null);
    const box = page.getByRole("dialog", { name: "New request" });
    await box.getByRole("textbox", { name: "What do you need?" }).fill("Please pay the overdue invoice from Nordlys");
    await box.getByRole("button", { name: "Send" }).click();
    await expect.poll(() => page.getByRole("region", { name: "Not sent yet" }).isVisible()).toBe(true);
    await page.keyboard.press("Escape");
    await open("Please pay the overdue invoice from Nordlys");
    expect(await lines()).toEqual(["Matched to Finance"]);
    // Once the service's own account of it is held, that account is the one line.
    await waitFor(() => suite.service.state.items.size > 0, 30_000);
    const sentId = [...suite.service.state.items.keys()][0]!;
    const routed = suite.service.state.eventsOf(sentId).find((e) => e.event.kind === "routed")!.event.id;
    await expect.poll(async () => (await stored()).events.some((e) => e.id === routed), { timeout: 20_000 }).toBe(true);
    expect(await lines()).toEqual(["Matched to Finance"]);
    await page.keyboard.press("Escape");
    await expect.poll(() => itemPage.count()).toBe(0);

    // A move of the person's own: named with its subject at once, and still once after the service confirms it.
    const item = await request("cy@acme.test", "The desk lamp in room 4 flickers", "General");
    await open("The desk lamp in room 4 flickers");
    await itemPage.getByRole("button", { name: "Not mine" }).click();
    await page.getByRole("dialog", { name: "Not mine" }).getByRole("button", { name: "Facilities" }).click();
    await expect.poll(() => itemPage.count()).toBe(0);
    await open("The desk lamp in room 4 flickers");
    expect(await lines()).toEqual(["Matched to General", "You moved this to Facilities"]);
    await waitFor(() => suite.service.state.items.get(item.id)?.areaId === areaOf("Facilities"), 20_000);
    const moved = suite.service.state.eventsOf(item.id).findLast((e) => e.event.kind === "routed")!.event.id;
    await expect.poll(async () => (await stored()).events.some((e) => e.id === moved), { timeout: 20_000 }).toBe(true);
    expect(await lines()).toEqual(["Matched to General", "You moved this to Facilities"]);
  });

  it("offers undo after done; undone sends nothing, kept sends one done", async () => {
    await request("cy@acme.test", "Order more printer paper for the office", "General");
    const { page } = await signedIn("ada@acme.test");
    const row = card(page, "Order more printer paper for the office");
    await row.getByRole("button", { name: "Done" }).click();
    await expect.poll(() => page.getByRole("status").filter({ hasText: "Done." }).isVisible()).toBe(true);
    await page.getByRole("button", { name: "Undo" }).click();
    await expect.poll(() => row.isVisible()).toBe(true);
    await new Promise((r) => setTimeout(r, 6500));
    expect(opsOf("done")).toHaveLength(0);
    await row.getByRole("button", { name: "Done" }).click();
    await waitFor(() => opsOf("done").length === 1, 20_000);
    await new Promise((r) => setTimeout(r, 2000));
    expect(opsOf("done")).toHaveLength(1);
  });

  it("brings snoozed work back to My queue at its time, saying until when it sleeps and why it was snoozed", async () => {
    const item = await request("cy@acme.test", "Book the winter party venue", "General");
    const until = new Date(suite.now() + 8000).toISOString();
    const snoozed = await fetchFresh(`${suite.service.url}/ops`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${who(ADA.email).token}` },
      body: JSON.stringify({
        ops: [
          {
            id: clientId("op"),
            itemId: item.id,
            kind: "snooze",
            payload: { until, reason: "Waiting for the quotes" },
            clientAt: new Date(suite.now()).toISOString(),
          },
        ],
      }),
    });
    expect(((await snoozed.json()) as { results: { status: string }[] }).results[0]!.status).toBe("applied");
    const { page } = await signedIn(ADA.email);
    const row = card(page, "Book the winter party venue");
    await page.getByRole("button", { name: /^Snoozed/ }).click();
    // Asleep, the row says until when, in the company's zone (named, as it is not the browser's).
    await expect.poll(() => row.textContent()).toMatch(/Snoozed until [^()]*\d:\d\d[^()]*\([^)]+\)/);
    await expect
      .poll(() =>
        page.locator(".queue-snoozed__list").getByRole("article", { name: "Book the winter party venue" }).count(),
      )
      .toBe(1);
    // At its time the service wakes it and it is back in the queue's own list, with no click.
    await expect
      .poll(() => page.locator(".queue-snoozed__list").getByRole("article").count(), { timeout: 20_000 })
      .toBe(0);
    await expect.poll(() => row.isVisible()).toBe(true);
    await expect.poll(() => row.getByRole("button", { name: "Done" }).isVisible()).toBe(true);
    await row.locator(".queue-card__main").click();
    const history = page.getByRole("list", { name: "Conversation history" });
    await expect.poll(() => history.getByText("The snooze ended: back in the queue").isVisible()).toBe(true);
    await expect.poll(() => history.getByText("Waiting for the quotes").isVisible()).toBe(true);
  });

  it("keeps a pin and a manual order across a reload", async () => {
    await request("cy@acme.test", "First thing for Ada", "General");
    await request("cy@acme.test", "Second thing for Ada", "General");
    await request("cy@acme.test", "Third thing for Ada", "General");
    const { page } = await signedIn("ada@acme.test");
    const titles = () => page.getByRole("article").evaluateAll((rows) => rows.map((r) => r.getAttribute("aria-label")));
    await expect.poll(titles).toEqual(["First thing for Ada", "Second thing for Ada", "Third thing for Ada"]);
    await card(page, "Third thing for Ada").getByRole("button", { name: "Pin" }).click();
    await card(page, "Second thing for Ada")
      .getByRole("button", { name: "More actions for Second thing for Ada" })
      .click();
    await page.getByRole("menuitem", { name: "Move to top" }).click();
    await expect.poll(titles).toEqual(["Third thing for Ada", "Second thing for Ada", "First thing for Ada"]);
    await waitFor(() => opsOf("set_pin").length === 1 && opsOf("set_order").length === 1, 20_000);
    await page.reload();
    await page.getByRole("tab", { name: "My queue" }).waitFor();
    await expect
      .poll(titles, { timeout: 20_000 })
      .toEqual(["Third thing for Ada", "Second thing for Ada", "First thing for Ada"]);
    expect(await card(page, "Third thing for Ada").getByRole("button", { name: "Unpin" }).isVisible()).toBe(true);
  });

  it("shows a queue card's request on the map in a 420 × 480 window, in sight under its subject's name", async () => {
    await request("cy@acme.test", "First thing for Ada", "General");
    await request("cy@acme.test", "Second thing for Ada", "General");
    const { page } = await signedIn("ada@acme.test", { width: 420, height: 480 });
    await card(page, "Second thing for Ada")
      .getByRole("button", { name: "More actions for Second thing for Ada" })
      .click();
    await page.getByRole("menuitem", { name: "Show on the map" }).click();
    const marked = page.locator(".subjects-item[aria-current='true']");
    await expect.poll(() => marked.textContent()).toContain("Second thing for Ada");
    const name = page
      .locator(".subjects-detail")
      .locator("xpath=ancestor::section[contains(@class,'ui-page')][1]")
      .getByRole("heading", { name: "General" });
    // Both lie wholly inside the window and inside what the detail shows of itself.
    const inside = async () => {
      const [item, heading, detail] = await Promise.all([
        marked.boundingBox(),
        name.boundingBox(),
        page.locator(".subjects-detail").boundingBox(),
      ]);
      const within = (b: typeof item, top: number, bottom: number) =>
        b !== null && b.y >= top && b.y + b.height <= bottom;
      return [within(item, detail!.y, Math.min(detail!.y + detail!.height, 480)), within(heading, 0, 480)];
    };
    await expect.poll(inside).toEqual([true, true]);
  });

  it("draws the queue and the sent list as densely as Settings says, with a chosen due day on rows and the item page", async () => {
    // Thursday 1 October, 10:00 in Sydney: one deadline over two days gone, one on Saturday, one date nobody chose.
    await request("cy@acme.test", "Pay the cleaning invoice", "General", "2026-09-28T07:00:00.000Z");
    await request("cy@acme.test", "Renew the parking permits", "General", "2026-10-03T07:00:00.000Z");
    await request("cy@acme.test", "Order more printer paper for the office", "General");
    await request("ada@acme.test", "The office chairs in room 3 are broken", "Facilities", "2026-10-03T07:00:00.000Z");
    const { page } = await signedIn("ada@acme.test");
    const row = (body: string) => card(page, body);
    const heights = () =>
      page
        .locator(".queue-list article")
        .evaluateAll((rows) => rows.map((r) => Math.round(r.getBoundingClientRect().height)));
    const sentHeights = () =>
      page.locator(".sent-row").evaluateAll((rows) => rows.map((r) => Math.round(r.getBoundingClientRect().height)));
    const density = async (name: "List" | "Compact") => {
      await page.keyboard.press("Control+Comma");
      const settings = page.getByRole("dialog").first();
      await settings.getByRole("tab", { name: "Appearance" }).click();
      const layout = settings.getByRole("radiogroup", { name: "Queue layout" });
      expect(await layout.getByRole("radio").allTextContents()).toEqual(["List", "Compact"]);
      await layout.getByRole("radio", { name }).click();
      await expect.poll(() => layout.getByRole("radio", { name }).getAttribute("aria-checked")).toBe("true");
      await page.keyboard.press("Escape");
      await settings.waitFor({ state: "detached" });
    };

    // Nothing stored: compact, one line each; the deadlines a person chose show, overdue marked, the inferred one not.
    await row("Pay the cleaning invoice").waitFor({ timeout: 20_000 });
    expect(
      await row("Pay the cleaning invoice").locator(".ui-badge", { hasText: "2 days late" }).getAttribute("class"),
    ).toContain("ui-badge--danger");
    expect(await row("Renew the parking permits").getByText("Due Sat, Oct 3").isVisible()).toBe(true);
    expect(
      await row("Order more printer paper for the office")
        .getByText(/Due|late/)
        .count(),
    ).toBe(0);
    expect(await row("Pay the cleaning invoice").getByText("From Cy Desk").count()).toBe(0);
    const compact = await heights();

    await density("List");
    await expect
      .poll(() =>
        row("Pay the cleaning invoice")
          .getByText(/From Cy Desk/)
          .isVisible(),
      )
      .toBe(true);
    expect(await row("Pay the cleaning invoice").getByText("Request").isVisible()).toBe(true);
    const list = await heights();
    expect(list.length).toBe(compact.length);
    list.forEach((h, i) => expect(h).toBeGreaterThan(compact[i]! + 8));

    await page.getByRole("tab", { name: "Sent" }).click();
    const sent = page.locator(".sent-row", { hasText: "The office chairs in room 3 are broken" });
    await expect.poll(() => sent.getByText("Due Sat, Oct 3").isVisible()).toBe(true);
    expect(await sent.locator("time").textContent()).toBe("Thu, Oct 1");
    const sentList = await sentHeights();
    await density("Compact");
    await expect.poll(() => sent.locator("time").count()).toBe(0);
    expect(await sent.getByText("Due Sat, Oct 3").isVisible()).toBe(true);
    expect((await sentHeights())[0]).toBeLessThan(sentList[0]! - 8);

    await page.getByRole("tab", { name: "My queue" }).click();
    await row("Pay the cleaning invoice").locator(".queue-card__main").click();
    const itemPage = page.getByRole("main", { name: "Conversation" });
    await expect
      .poll(() => itemPage.locator(".conv-meta .ui-badge", { hasText: "2 days late" }).isVisible())
      .toBe(true);
  });

  it("has no serious accessibility finding in the queue, the sent list and the Box, in either theme", async () => {
    await request("cy@acme.test", "Order more printer paper for the office", "General");
    await request("ada@acme.test", "The office chairs in room 3 are broken", "Facilities");
    const { page, bridge } = await signedIn("ada@acme.test");
    const findings = () => seriousFindings(page);
    for (const theme of ["light", "dark"]) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      expect(await findings()).toEqual([]);
      await page.getByRole("tab", { name: "Sent" }).click();
      expect(await findings()).toEqual([]);
      await page.getByRole("tab", { name: "My queue" }).click();
      await bridge.send("open-box", null);
      await page.getByRole("dialog", { name: "New request" }).waitFor();
      expect(await findings()).toEqual([]);
      await page.keyboard.press("Escape");
      await page.getByRole("dialog", { name: "New request" }).waitFor({ state: "detached" });
    }
  });
});
