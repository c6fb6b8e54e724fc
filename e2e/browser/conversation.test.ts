// The item page in two browser contexts against the local service: a reply shows at once for its writer, reaches
// the other person without a click, and a read receipt for that reply goes out when they open it; links the
// shell would not open are text, and a link it refuses says so.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { ADA, acme, BO, FACILITIES } from "../acme";
import { injectTestBridge, TestBridge } from "./inject-bridge";
import { API, fetchFresh, useBrowserSuite, workspace } from "./support";

const FAR = "2999-01-01T00:00:00.000Z";
const PAGE = ".conv-page";

describe("the item page between two people", () => {
  const suite = useBrowserSuite({ seed: acme({ areas: [{ ...FACILITIES, aliases: ["projector", "room"] }] }) });

  // A tab signed in as this person on a device that has opened the company before: introduced, and past the step
  // where a newcomer says where they fit (Bo joined moments ago and owns no subject, so it would come first).
  async function signedIn(email: string, itemId: string, viewport?: { width: number; height: number }): Promise<Page> {
    const who = suite.who(email);
    const context = await suite.newContext(viewport ? { viewport } : undefined);
    const page = await context.newPage();
    await injectTestBridge(page);
    const session = { token: who.token, companyId: suite.team.companyId, personId: who.id, expiresAt: FAR };
    const namespace = workspace(suite.team.companyId, who.id);
    const placementKey = `orvanet.placement-step:${API}:${suite.team.companyId}:${who.id}`;
    const record = {
      version: 1,
      apiOrigin: API,
      savedAt: new Date().toISOString(),
      meId: who.id,
      companyName: "Acme",
      seenFirstRun: true,
      cursor: 0,
      people: [],
      areas: [],
      items: [],
      events: [],
      pending: [],
      routingLearning: [],
    };
    await page.addInitScript(
      ({ session, namespace, record, placementKey }) => {
        if (sessionStorage.getItem("__seeded") !== null) return;
        sessionStorage.setItem("__seeded", "1");
        window.__ORVANET_TEST__.setSession("http://localhost:8080", session);
        window.__ORVANET_TEST__.setStore(namespace, record);
        localStorage.setItem(placementKey, "done");
      },
      { session: JSON.stringify(session), namespace, record: JSON.stringify(record), placementKey },
    );
    await page.goto(`${suite.client.origin}/?open=${itemId}`);
    await page.locator(PAGE).waitFor({ timeout: 30_000 });
    return page;
  }

  it("shows a reply at once, brings it to the other person and sends a read receipt for it", async () => {
    const bo = suite.who(BO.email);
    const sent = await fetchFresh(`${suite.service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify({
        id: "i_0123456789ABCDEFGHJKMNPQRS",
        body: "The projector in room 4 shows no picture",
        urgent: false,
        clarifyingAreaId: null,
      }),
    });
    const itemId = ((await sent.json()) as { item: { id: string } }).item.id;

    const ada = await signedIn(ADA.email, itemId);
    const other = await signedIn(BO.email, itemId);
    suite.service.clearRequests();

    await ada.getByRole("textbox", { name: "Reply" }).fill("On my way with a spare cable");
    await ada.getByRole("button", { name: "Send" }).click();
    // Local first: the reply is on the page before the service has it.
    await ada.locator(".conv-reply", { hasText: "On my way with a spare cable" }).waitFor({ timeout: 5_000 });
    expect(await ada.getByRole("textbox", { name: "Reply" }).inputValue()).toBe("");

    await other.locator(".conv-reply", { hasText: "On my way with a spare cable" }).waitFor({ timeout: 20_000 });

    const answer = await fetchFresh(`${suite.service.url}/sync?since=-1`, {
      headers: { authorization: `Bearer ${bo.token}` },
    });
    const events = ((await answer.json()) as { events: { id: string; kind: string; body: string | null }[] }).events;
    const replyId = events.find((e) => e.kind === "reply" && e.body === "On my way with a spare cable")!.id;
    await expect
      .poll(
        () =>
          suite.service
            .requests()
            .filter(
              (r) =>
                r.method === "POST" && r.path === "/reply-receipts" && r.headers.authorization === `Bearer ${bo.token}`,
            )
            .some((r) => {
              const body = JSON.parse(r.body) as { kind: string; eventIds: string[] };
              return body.kind === "read" && body.eventIds.includes(replyId);
            }),
        { timeout: 20_000 },
      )
      .toBe(true);
  });

  it("brings a reply that arrives into view above the composer when the reader is at the end of the history", async () => {
    const bo = suite.who(BO.email);
    const ada = suite.who(ADA.email);
    const post = (path: string, token: string, body: unknown) =>
      fetchFresh(`${suite.service.url}${path}`, {
        method: "POST",
        headers: { "content-type": "application/json", authorization: `Bearer ${token}` },
        body: JSON.stringify(body),
      }).then((r) => r.json() as Promise<any>);
    const itemId = (
      await post("/items", bo.token, {
        id: "i_0123456789ABCDEFGHJKMNPQRV",
        body: "The projector in room 2 flickers",
        urgent: false,
        clarifyingAreaId: null,
      })
    ).item.id as string;
    let n = 0;
    const say = (token: string, body: string) =>
      post("/ops", token, {
        ops: [
          {
            id: `op_0123456789ABCDEFGHJKMNP${String(n++).padStart(3, "0")}`,
            itemId,
            kind: "reply",
            payload: { body },
            clientAt: new Date().toISOString(),
          },
        ],
      });
    for (let i = 0; i < 8; i++) await say(ada.token, `Checked cable number ${i + 1}, still flickering`);

    const page = await signedIn(BO.email, itemId, { width: 420, height: 480 });
    await page.locator(".conv-reply", { hasText: "Checked cable number 8" }).waitFor({ timeout: 20_000 });
    const scroller = page.locator(".conv-page .ui-page__body--scroll");
    await scroller.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
    await say(ada.token, "Swapped the lamp, try it now");
    const fresh = page.locator(".conv-reply", { hasText: "Swapped the lamp, try it now" });
    await fresh.waitFor({ timeout: 20_000 });
    const inSight = async () => {
      const [reply, composer, body] = await Promise.all([
        fresh.boundingBox(),
        page.locator(".ui-page__footer").boundingBox(),
        scroller.boundingBox(),
      ]);
      return reply !== null && reply.y >= body!.y && reply.y + reply.height <= composer!.y + 1;
    };
    await expect.poll(inSight).toBe(true);

    // Reading further up, the reader is left there.
    await scroller.evaluate((el) => el.scrollTo({ top: 0 }));
    await say(ada.token, "Or call me if it still flickers");
    await page.locator(".conv-reply", { hasText: "Or call me if it still flickers" }).waitFor({ timeout: 20_000 });
    await new Promise((r) => setTimeout(r, 300));
    expect(await scroller.evaluate((el) => el.scrollTop)).toBe(0);
  });

  it("draws local and private links as text, and says so when the shell refuses a link", async () => {
    const bo = suite.who(BO.email);
    const body =
      "Slides for room 4 on https://example.com/slides, the printer at http://192.168.1.20/ and the build on http://localhost:5173";
    const sent = await fetchFresh(`${suite.service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify({ id: "i_0123456789ABCDEFGHJKMNPQRT", body, urgent: false, clarifyingAreaId: null }),
    });
    const itemId = ((await sent.json()) as { item: { id: string } }).item.id;
    const ada = await signedIn(ADA.email, itemId);
    const bridge = new TestBridge(ada);

    const item = ada.locator(".conv-item__body");
    await item.waitFor();
    expect(await item.textContent()).toBe(body);
    expect(await item.locator("a").allTextContents()).toEqual(["https://example.com/slides"]);

    await bridge.refuse("open_website", "Could not open the default browser.", true);
    await item.getByRole("link", { name: "https://example.com/slides" }).click();
    await ada
      .getByText("This link was not opened: your default browser could not be started.")
      .waitFor({ timeout: 5_000 });
    expect(await bridge.opened()).toEqual([]);

    await item.getByRole("link", { name: "https://example.com/slides" }).click();
    await expect.poll(() => bridge.opened(), { timeout: 5_000 }).toEqual(["https://example.com/slides"]);
  });
});
