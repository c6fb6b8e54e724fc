// Notifications in the real program against the local service, shown by the recording desktop: a first start
// rings nothing that was already there; ordinary arrivals ring once, as one toast, after a quiet minute; urgent
// work rings alone at once; nothing rings twice after a reload; a toast click opens My queue.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startService, type ServiceHandle } from "../service/main";
import type { Seeded } from "../service/seed";
import { clientId } from "../service/testkit";
import { canRunFakeDesktop, FakeDesktop } from "./fake-desktop";
import { Driver, hasDisplay, seedSignIn, waitFor } from "./harness";

const API = "http://localhost:8080";
const FRAME = `document.querySelector('main[aria-label="Orvanet"]')`;
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

describe.skipIf(!hasDisplay() || !canRunFakeDesktop())("notifications in the shell", () => {
  let service: ServiceHandle | undefined;
  let desktop: FakeDesktop | undefined;
  let driver: Driver | undefined;
  let team: Seeded;

  beforeAll(async () => {
    try {
      service = await startService({ port: 8080, host: "127.0.0.1" });
    } catch {
      service = undefined; // the port is taken: nothing to sync against
    }
    if (!service) return;
    team = service.seed({
      company: { name: "Acme" },
      people: [
        { name: "Ada", email: "ada@example.com", joined: true },
        { name: "Bo", email: "bo@example.com", joined: true }
      ],
      areas: [{ name: "Facilities", aliases: ["projector", "room", "chair"], owners: ["ada@example.com"] }]
    });
    desktop = await FakeDesktop.start(false);
  });
  afterAll(async () => {
    await driver?.quit();
    await desktop?.stop();
    await service?.close();
  });

  async function send(body: string, urgent = false): Promise<void> {
    const bo = team.people.find((p) => p.email === "bo@example.com")!;
    const answer = await fetch(`${service!.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify({ id: clientId("i"), body, urgent, clarifyingAreaId: null })
    });
    expect(answer.status).toBe(200);
  }

  it(
    "rings news once, grouped after a quiet minute, urgent work at once, and a click opens My queue",
    async ({ skip }) => {
      if (!service || !desktop) skip();
      // The build folder's program sends as the development identity.
      const toasts = () => desktop!.notifications().filter((n) => n.app_name === "com.orvanet.app.devel");
      for (const room of [1, 2, 3, 4]) await send(`The projector in room ${room} needs a new lamp`);
      // Waiting work: older than the quiet minute when this device first signs in.
      await sleep(62_000);

      const ada = team.people.find((p) => p.email === "ada@example.com")!;
      driver = await Driver.launch([], { ORVANET_PERF: undefined });
      const d = driver;
      const namespace = await seedSignIn(d, { api: API, companyId: team.companyId, person: ada });
      const receipts = async (): Promise<string[]> => {
        const stored = await d.run<{ value: string | null }>(`return await window.__ORVANET_IPC__.invoke("secure_store_read", { namespace: arguments[0] });`, namespace);
        const parsed = stored.value ? (JSON.parse(stored.value) as { notificationReceipts?: Record<string, string[]> }) : {};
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
      await sleep(45_000);
      expect(toasts()).toEqual([]);
      await waitFor(() => (toasts().length > 0 ? true : undefined), 90_000);
      expect(toasts().map((t) => [t.summary, t.body])).toEqual([["Orvanet", "3 things arrived."]]);

      // Urgent work rings on its own, at once.
      await send("The projector in room 8 is smoking", true);
      await waitFor(() => (toasts().length > 1 ? true : undefined), 30_000);
      const urgent = toasts()[1]!;
      expect(urgent.summary).toBe("Orvanet · Urgent update");
      await waitFor(async () => ((await receipts()).length === 8 ? true : undefined), 20_000);

      // A click on the toast opens My queue.
      await d.run(`[...document.querySelectorAll("button")].find((b) => b.textContent === "Subjects")?.click();`);
      await waitFor(() => d.run<boolean>(`return document.querySelector("section.frame-place")?.getAttribute("data-place") === "subjects";`), 10_000);
      desktop!.invokeAction(urgent.id, "default");
      await waitFor(() => d.run<boolean>(`return document.querySelector("section.frame-place")?.getAttribute("data-place") === "queue";`), 20_000);

      // After a reload nothing rings again.
      await d.refresh();
      await waitFor(() => d.run<boolean>(`return ${FRAME} !== null && ${FRAME}.textContent.includes("Your workspace is open.");`), 30_000);
      await sleep(40_000);
      expect(toasts()).toHaveLength(2);

      await d.run(`for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`, [API, `${API}#sign-ins-v1`]);
    },
    540_000
  );
});
