// Shaping the company in Chromium against the local service: the owner editor's refusals, an owners conflict,
// archiving and restoring a subject, inviting and making an admin, and deciding a newcomer's placement.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { ADA, acme, BO, FINANCE, GENERAL } from "../acme";
import { injectTestBridge } from "./inject-bridge";
import { fetchFresh, freshRecord, seedSignIn, useBrowserSuite } from "./support";

// The browser's and the service's clock start here (a Thursday in Sydney), then run.
const START = Date.parse("2026-10-01T00:00:00.000Z");

describe("shaping the company against the local service", () => {
  const suite = useBrowserSuite({
    seed: acme({
      timezone: "Australia/Sydney",
      people: [
        ADA,
        BO,
        { name: "Col Guest", email: "col@acme.test", membershipKind: "collaborator", access: [], joined: true },
      ],
      areas: [{ ...FINANCE, aliases: [] }, { name: "Travel", owners: [ADA.email] }, GENERAL],
    }),
    start: START,
    previewPortAttempts: 200,
  });

  const who = suite.who;
  const areaOf = (name: string) => suite.team.areas.find((a) => a.name === name)!.id;

  async function signedIn(email: string): Promise<Page> {
    const person = who(email);
    const context = await suite.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.clock.setSystemTime(new Date(suite.now()));
    await injectTestBridge(page);
    const session = {
      token: person.token,
      companyId: suite.team.companyId,
      personId: person.id,
      expiresAt: "2999-01-01T00:00:00.000Z",
    };
    await seedSignIn(page, session, freshRecord(person.id, new Date(START).toISOString(), "Australia/Sydney"));
    await page.goto(suite.client.origin + "/");
    await page.getByRole("tab", { name: "My queue" }).waitFor();
    return page;
  }

  const posts = (path: string) => suite.service.requests().filter((r) => r.method === "POST" && r.path === path);
  const place = (page: Page, name: string) =>
    page.getByRole("navigation", { name: "Places" }).getByRole("button", { name });

  async function ownerEditor(page: Page) {
    await place(page, "Subjects").click();
    await page.getByRole("button", { name: "Edit owners" }).first().click();
    await page.getByRole("heading", { name: "Owners", level: 1 }).waitFor();
  }

  function ownerRow(page: Page, subject: string) {
    return page
      .locator(".owners-row")
      .filter({ has: page.locator(".owners-row__name", { hasText: new RegExp(`^${subject}$`) }) });
  }

  it("refuses a 61-character name, a case-variant sibling and a collaborator owner without access, sending nothing", async () => {
    const page = await signedIn("ada@acme.test");
    await ownerEditor(page);
    suite.service.clearRequests();
    const add = page.locator("form.owners-add");
    await add.getByLabel("Subject name").fill("x".repeat(61));
    await add.getByRole("button", { name: "Add subject" }).click();
    await expect
      .poll(() => add.textContent())
      .toContain("Use a subject name of up to 60 characters and between 1 and 100 owners.");
    await add.getByLabel("Subject name").fill("fINANCE");
    await add.getByRole("button", { name: "Add subject" }).click();
    await expect.poll(() => add.textContent()).toContain("A subject with this name already exists in this group.");

    const travel = ownerRow(page, "Travel");
    await travel.getByLabel("Add owner").selectOption({ label: "Col Guest" });
    await travel.getByRole("button", { name: "Save owners" }).click();
    await expect
      .poll(() => travel.textContent())
      .toContain("Grant collaborators access to this subject before assigning ownership.");
    expect(posts("/areas")).toEqual([]);
    expect(posts("/areas/owner")).toEqual([]);
  });

  it("shows the service's conflict and the current owners when someone else changed them", async () => {
    const page = await signedIn("ada@acme.test");
    await ownerEditor(page);
    const travel = ownerRow(page, "Travel");
    await travel.getByLabel("Add owner").selectOption({ label: "Bo Books" });
    // Meanwhile someone else makes Bo the only owner of Travel; this device has not heard of it yet.
    const stored = suite.service.state.areas.find((a) => a.id === areaOf("Travel"))!;
    stored.ownerIds = [who("bo@acme.test").id];
    stored.ownerId = who("bo@acme.test").id;
    suite.service.clearRequests();
    await travel.getByRole("button", { name: "Save owners" }).click();
    await expect
      .poll(() => ownerRow(page, "Travel").textContent())
      .toContain("The owners of this subject changed. Review them and try again.");
    const order = suite.service
      .requests()
      .filter((r) => (r.method === "POST" && r.path === "/areas/owner") || (r.method === "GET" && r.path === "/map"));
    expect(order.map((r) => `${r.method} ${r.path}`).slice(0, 2)).toEqual(["POST /areas/owner", "GET /map"]);
    // The row now shows Bo alone: the service's owners.
    await expect
      .poll(() => ownerRow(page, "Travel").locator(".owners-chip").allTextContents())
      .toEqual([expect.stringContaining("Bo Books")]);
  });

  it("archives Travel off the map with its notice and restores it with its notice", async () => {
    const page = await signedIn("ada@acme.test");
    await place(page, "Subjects").click();
    const tree = page.getByRole("list", { name: "Subject tree" });
    await tree.getByRole("button", { name: /^Travel/ }).click();
    await page.locator(".subjects").getByRole("button", { name: "Archive", exact: true }).click();
    const dialog = page.getByRole("alertdialog", { name: "Archive “Travel”?" });
    await dialog.getByText("0 open requests and 0 finished requests.").waitFor();
    await dialog.getByRole("button", { name: "Archive subject" }).click();
    await page.getByText("Subject archived. Its conversations stay readable under Archived.").waitFor();
    expect(suite.service.state.areas.find((a) => a.id === areaOf("Travel"))?.archivedAt).not.toBeNull();
    await expect
      .poll(() => tree.locator(".subjects-row--archived").allTextContents())
      .toEqual([expect.stringContaining("Travel")]);

    await tree.locator(".subjects-row--archived").click();
    await page.getByRole("button", { name: "Restore" }).click();
    await page.getByText("Restored. It is back on the map.").waitFor();
    await expect.poll(() => tree.locator(".subjects-row--archived").count()).toBe(0);
  });

  it("invites Dan, makes him admin with one request, and co-owns a placement off the line", async () => {
    const page = await signedIn("ada@acme.test");
    await place(page, "People").click();
    await page.getByRole("button", { name: "Add people" }).click();
    const dialog = page.getByRole("dialog", { name: "Invite people" });
    await dialog.getByLabel("E-mail addresses").fill("dan@example.com");
    await dialog.getByRole("button", { name: "Send invitations" }).click();
    await page.getByText("Invited 1 person.").waitFor();
    const list = page.getByRole("list", { name: "People" });
    await list.getByText("dan@example.com").waitFor();

    suite.service.clearRequests();
    await list.getByRole("button", { name: "Actions for dan" }).click();
    await page.getByRole("menuitem", { name: "Make admin" }).click();
    await expect
      .poll(() => list.locator(".people-row", { hasText: "dan@example.com" }).textContent())
      .toContain("Admin");
    expect(posts("/people/admin")).toHaveLength(1);

    // Bo, a newcomer to Travel, asks to own it; Ada is its owner and approver.
    const submitted = await fetchFresh(`${suite.service.url}/placement/submit`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${who("bo@acme.test").token}` },
      body: JSON.stringify({ areaIds: [areaOf("Travel")] }),
    });
    expect(submitted.status).toBe(200);
    await place(page, "Subjects").click();
    const decision = page.locator(".subjects-decision", { hasText: "Bo Books would like to own Travel" });
    await decision.waitFor({ timeout: 30_000 });
    suite.service.clearRequests();
    await decision.getByRole("button", { name: "Co-own" }).click();
    await expect.poll(() => decision.count()).toBe(0);
    const accept = suite.service.requests().filter((r) => r.method === "POST" && r.path.endsWith("/accept"));
    expect(accept.map((r) => JSON.parse(r.body))).toEqual([{ asCoOwner: true }]);
    expect(suite.service.state.areas.find((a) => a.id === areaOf("Travel"))?.ownerIds).toEqual([
      who("ada@acme.test").id,
      who("bo@acme.test").id,
    ]);
  });
});
