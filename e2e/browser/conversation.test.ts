// The item page in two browser contexts against the local service: a reply shows at once for its writer, reaches
// the other person without a click, and a read receipt for that reply goes out when they open it; links the
// shell would not open are text, and a link it refuses says so.
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startService, type ServiceHandle } from "../service/main";
import type { Seeded } from "../service/seed";
import { injectTestBridge, TestBridge } from "./inject-bridge";
import { buildClient, removeBuild, serveClient, type ServedClient } from "./served-client";
import { API, CHROMIUM, fetchFresh, FLAGS, onServicePort, workspace } from "./support";

const FAR = "2999-01-01T00:00:00.000Z";
const PAGE = ".conv-page";

describe("the item page between two people", () => {
  let client: ServedClient;
  let browser: Browser;
  let service: ServiceHandle | undefined;
  let team: Seeded;
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    service = await onServicePort(() => startService({ port: 8080, host: "127.0.0.1" }), 60);
    team = service.seed({
      company: { name: "Acme" },
      people: [
        { name: "Ada Admin", email: "ada@example.com", joined: true },
        { name: "Bo Books", email: "bo@example.com", joined: true },
      ],
      areas: [{ name: "Facilities", aliases: ["projector", "room"], owners: ["ada@example.com"] }],
    });
    // The local service admits this origin for cross-origin calls.
    client = await serveClient(await buildClient(), 4173);
    browser = await chromium.launch({ executablePath: CHROMIUM, args: FLAGS });
  });
  afterAll(async () => {
    for (const c of contexts) await c.close();
    await browser?.close();
    await client?.close();
    if (client) removeBuild(client.dist);
    await service?.close();
  });

  // A tab signed in as this person on a device that has opened the company before: introduced, and past the step
  // where a newcomer says where they fit (Bo joined moments ago and owns no subject, so it would come first).
  async function signedIn(email: string, itemId: string): Promise<Page> {
    const who = team.people.find((p) => p.email === email)!;
    const context = await browser.newContext();
    contexts.push(context);
    const page = await context.newPage();
    await injectTestBridge(page);
    const session = { token: who.token, companyId: team.companyId, personId: who.id, expiresAt: FAR };
    const namespace = workspace(team.companyId, who.id);
    const placementKey = `orvanet.placement-step:${API}:${team.companyId}:${who.id}`;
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
    await page.goto(`${client.origin}/?open=${itemId}`);
    await page.locator(PAGE).waitFor({ timeout: 30_000 });
    return page;
  }

  it("shows a reply at once, brings it to the other person and sends a read receipt for it", async () => {
    const bo = team.people.find((p) => p.email === "bo@example.com")!;
    const sent = await fetchFresh(`${service!.url}/items`, {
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

    const ada = await signedIn("ada@example.com", itemId);
    const other = await signedIn("bo@example.com", itemId);
    service!.clearRequests();

    await ada.getByRole("textbox", { name: "Reply" }).fill("On my way with a spare cable");
    await ada.getByRole("button", { name: "Send" }).click();
    // Local first: the reply is on the page before the service has it.
    await ada.locator(".conv-reply", { hasText: "On my way with a spare cable" }).waitFor({ timeout: 5_000 });
    expect(await ada.getByRole("textbox", { name: "Reply" }).inputValue()).toBe("");

    await other.locator(".conv-reply", { hasText: "On my way with a spare cable" }).waitFor({ timeout: 20_000 });

    const answer = await fetchFresh(`${service!.url}/sync?since=-1`, {
      headers: { authorization: `Bearer ${bo.token}` },
    });
    const events = ((await answer.json()) as { events: { id: string; kind: string; body: string | null }[] }).events;
    const replyId = events.find((e) => e.kind === "reply" && e.body === "On my way with a spare cable")!.id;
    await expect
      .poll(
        () =>
          service!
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

  it("draws local and private links as text, and says so when the shell refuses a link", async () => {
    const bo = team.people.find((p) => p.email === "bo@example.com")!;
    const body =
      "Slides for room 4 on https://example.com/slides, the printer at http://192.168.1.20/ and the build on http://localhost:5173";
    const sent = await fetchFresh(`${service!.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify({ id: "i_0123456789ABCDEFGHJKMNPQRT", body, urgent: false, clarifyingAreaId: null }),
    });
    const itemId = ((await sent.json()) as { item: { id: string } }).item.id;
    const ada = await signedIn("ada@example.com", itemId);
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
