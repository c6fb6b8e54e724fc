// Notifications in the real program against the local service, shown by the recording desktop: a first start
// rings nothing that was already there; ordinary arrivals ring once, as one toast, after a quiet minute; urgent
// work rings alone at once; nothing rings twice after a reload; a toast click opens My queue. Urgent work rings
// within 2 s of its arrival, a click shows My queue's own list whatever view of the work place was last, and news
// that leaves the device for a while and comes back unchanged does not ring again.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/main";
import type { Seeded } from "../service/seed";
import { clientId } from "../service/testkit";
import { FakeDesktop } from "./fake-desktop";
import { ADA, acme, BO, FACILITIES } from "../acme";
import { Driver, seedSignIn, startLocalService, waitFor } from "./harness";

const API = "http://localhost:8080";
const FRAME = `document.querySelector('.frame')`;
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

describe("notifications in the shell", () => {
  let service: ServiceHandle | undefined;
  let desktop: FakeDesktop | undefined;
  let driver: Driver | undefined;
  let team: Seeded;

  beforeAll(async () => {
    service = await startLocalService();
    team = service.seed(acme({ areas: [{ ...FACILITIES, aliases: ["projector", "room", "chair"] }] }));
    desktop = await FakeDesktop.start(false);
  }, 90_000);
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
  });
  afterAll(async () => {
    await desktop?.stop();
    await service?.close();
  });

  async function sendAs(token: string, body: string, urgent = false): Promise<string> {
    const answer = await fetch(`${service!.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${token}` },
      body: JSON.stringify({ id: clientId("i"), body, urgent, clarifyingAreaId: null }),
    });
    expect(answer.status).toBe(200);
    return ((await answer.json()) as { item: { id: string } }).item.id;
  }

  async function send(body: string, urgent = false): Promise<void> {
    await sendAs(team.people.find((p) => p.email === BO.email)!.token, body, urgent);
  }

  /** How long after `from` the condition first held, polled every 100 ms up to `limitMs`. */
  async function elapsedUntil(from: number, check: () => boolean | Promise<boolean>, limitMs: number): Promise<number> {
    for (;;) {
      if (await check()) return Date.now() - from;
      if (Date.now() > from + limitMs) throw new Error(`not within ${limitMs} ms`);
      await sleep(100);
    }
  }

  it("rings news once, grouped after a quiet minute, urgent work at once, and a click opens My queue", async () => {
    // The build folder's program sends as the development identity.
    const toasts = () => desktop!.notifications().filter((n) => n.hints["desktop-entry"] === "com.orvanet.app.devel");
    for (const room of [1, 2, 3, 4]) await send(`The projector in room ${room} needs a new lamp`);
    // Waiting work: older than the quiet minute when this device first signs in.
    await sleep(62_000);

    const ada = team.people.find((p) => p.email === ADA.email)!;
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    const namespace = await seedSignIn(d, { api: API, companyId: team.companyId, person: ada });
    const receipts = async (): Promise<string[]> => {
      const stored = await d.run<{ value: string | null }>(
        `return await window.__ORVANET_IPC__.invoke("secure_store_read", { namespace: arguments[0] });`,
        namespace,
      );
      const parsed = stored.value
        ? (JSON.parse(stored.value) as { notificationReceipts?: Record<string, string[]> })
        : {};
      return parsed.notificationReceipts?.[`${team.companyId}:${ada.id}`] ?? [];
    };

    // The first start on this device: the four waiting items are taken in silently.
    await waitFor(async () => ((await receipts()).length === 4 ? true : undefined), 40_000);
    expect(toasts()).toEqual([]);
    await d.run(`[...document.querySelectorAll("button")].find((b) => b.textContent === "Subjects")?.click();`);

    // Three ordinary arrivals 20 s apart: nothing while they keep coming, then one toast a quiet minute after.
    await send("A chair in room 5 is broken");
    await sleep(20_000);
    await send("The projector remote in room 6 is missing");
    await sleep(20_000);
    await send("Room 7 needs more chairs");
    const quietEnds = Date.now() + 60_000;
    await sleep(45_000);
    expect(toasts()).toEqual([]);
    await waitFor(() => (toasts().length > 0 ? true : undefined), 90_000);
    const late = Date.now() - quietEnds;
    console.log(JSON.stringify({ "ordinary batch after its quiet minute": late }));
    expect(toasts().map((t) => [t.summary, t.body])).toEqual([["Orvanet", "3 things arrived."]]);
    // Named as people know the program, with its mark as a file: a server finds it without an icon theme.
    const [batch] = toasts();
    expect(batch!.app_name).toBe("Orvanet");
    expect(batch!.app_icon).toMatch(/^file:\/\/\/.*\/com\.orvanet\.app\.devel\.png$/);
    const icon = fileURLToPath(batch!.app_icon);
    expect(readFileSync(icon).subarray(1, 4).toString()).toBe("PNG");
    // Not before the minute is over, and within 5 s of its end.
    expect(late).toBeGreaterThan(-1_000);
    expect(late).toBeLessThan(5_000 + 1_000);

    // Urgent work rings on its own, at once.
    await send("The projector in room 8 is smoking", true);
    await waitFor(() => (toasts().length > 1 ? true : undefined), 30_000);
    const urgent = toasts()[1]!;
    expect(urgent.summary).toBe("Orvanet · Urgent update");
    await waitFor(async () => ((await receipts()).length === 8 ? true : undefined), 20_000);

    // A click on the toast opens My queue.
    await d.run(`[...document.querySelectorAll("button")].find((b) => b.textContent === "Subjects")?.click();`);
    await waitFor(
      () => d.run<boolean>(`return document.querySelector(".frame-place")?.getAttribute("data-place") === "subjects";`),
      10_000,
    );
    desktop!.invokeAction(urgent.id, "default");
    await waitFor(
      () => d.run<boolean>(`return document.querySelector(".frame-place")?.getAttribute("data-place") === "queue";`),
      20_000,
    );

    // After a reload nothing rings again.
    await d.refresh();
    await waitFor(
      () => d.run<boolean>(`return ${FRAME} !== null && ${FRAME}.textContent.includes("Your workspace is open.");`),
      30_000,
    );
    await sleep(40_000);
    expect(toasts()).toHaveLength(2);

    await d.run(
      `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
      [API, `${API}#sign-ins-v1`],
    );
  }, 540_000);

  it("rings urgent work within 2 s, a click from the sent list shows My queue's own list, and news that comes back rings once", async () => {
    const beta = service!.seed({
      company: { name: "Beta" },
      people: [
        { name: "Cai", email: "cai@beta.test", joined: true },
        { name: "Dee", email: "dee@beta.test", joined: true },
      ],
      areas: [{ name: "Facilities", aliases: ["projector", "room", "chair"], owners: ["cai@beta.test"] }],
    });
    const cai = beta.people.find((p) => p.email === "cai@beta.test")!;
    const dee = beta.people.find((p) => p.email === "dee@beta.test")!;
    const before = desktop!.notifications().length;
    const toasts = () =>
      desktop!
        .notifications()
        .slice(before)
        .filter((n) => n.hints["desktop-entry"] === "com.orvanet.app.devel");

    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    const namespace = await seedSignIn(d, { api: API, companyId: beta.companyId, person: cai });
    const baselined = async (): Promise<boolean> => {
      const stored = await d.run<{ value: string | null }>(
        `return await window.__ORVANET_IPC__.invoke("secure_store_read", { namespace: arguments[0] });`,
        namespace,
      );
      const parsed = stored.value
        ? (JSON.parse(stored.value) as { notificationReceipts?: Record<string, string[]> })
        : {};
      return Array.isArray(parsed.notificationReceipts?.[`${beta.companyId}:${cai.id}`]);
    };
    await waitFor(() => baselined(), 40_000);
    const click = (selector: string, text: string) =>
      d.run(
        `[...document.querySelectorAll(arguments[0])].find((b) => (b.textContent ?? "").startsWith(arguments[1]))?.click();`,
        selector,
        text,
      );
    const selectedTab = () =>
      d.run<string | null>(`return document.querySelector('[role="tab"][aria-selected="true"]')?.textContent ?? null;`);
    const inQueue = (body: string) =>
      d.run<boolean>(
        `return [...document.querySelectorAll("article")].some((a) => (a.textContent ?? "").includes(arguments[0]));`,
        body,
      );

    // The sent list is the last view of the work place; then another place is shown.
    await click("nav button", "Sent");
    await waitFor(async () => ((await selectedTab()) === "Sent" ? true : undefined), 10_000);
    await click("nav button", "Subjects");
    await waitFor(
      () => d.run<boolean>(`return document.querySelector(".frame-place")?.getAttribute("data-place") === "subjects";`),
      10_000,
    );

    const sentAt = Date.now();
    const first = "The projector in room 1 is smoking";
    const firstId = await sendAs(dee.token, first, true);
    const urgentMs = await elapsedUntil(sentAt, () => toasts().length === 1, 40_000);
    console.log(JSON.stringify({ "urgent ring": urgentMs }));
    expect(toasts()[0]!.summary).toBe("Orvanet · Urgent update");

    desktop!.invokeAction(toasts()[0]!.id, "default");
    await waitFor(
      () => d.run<boolean>(`return document.querySelector(".frame-place")?.getAttribute("data-place") === "queue";`),
      20_000,
    );
    await waitFor(async () => ((await selectedTab()) === "My queue" ? true : undefined), 10_000);
    await waitFor(() => inQueue(first), 10_000);

    // The urgent item leaves the device for a while (a short loss of access), and other news rings meanwhile.
    service!.hide(cai.id, [firstId]);
    service!.push({ type: "bump", cursor: 0 }, { personId: cai.id });
    await waitFor(async () => !(await inQueue(first)), 20_000);
    await sendAs(dee.token, "The projector in room 2 is smoking too", true);
    await waitFor(() => toasts().length === 2, 40_000);
    // It comes back unchanged: nothing rings for it again.
    service!.hide(cai.id, []);
    service!.push({ type: "bump", cursor: 0 }, { personId: cai.id });
    await waitFor(() => inQueue(first), 20_000);
    await sleep(5_000);
    expect(toasts()).toHaveLength(2);
    expect(urgentMs).toBeLessThan(2_000 + 1_000);

    await d.run(
      `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
      [API, `${API}#sign-ins-v1`],
    );
  }, 240_000);
});
