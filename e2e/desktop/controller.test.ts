// The controller in the real program against the local service: work another person sends appears without a
// click, and is still there after quitting and starting again with the service stopped.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { startService, type ServiceHandle } from "../service/main";
import type { Seeded } from "../service/seed";
import { Driver, seedSignIn, waitFor } from "./harness";

const API = "http://localhost:8080";
const FRAME = `document.querySelector('main[aria-label="Orvanet"]')`;

describe("the controller in the shell", () => {
  let driver: Driver | undefined;
  let service: ServiceHandle | undefined;
  let team: Seeded;

  beforeAll(async () => {
    try {
      service = await startService({ port: 8080, host: "127.0.0.1" });
    } catch {
      service = undefined; // the port is taken: nothing to sync against
    }
    if (service) {
      team = service.seed({
        company: { name: "Acme" },
        people: [
          { name: "Ada", email: "ada@example.com", joined: true },
          { name: "Bo", email: "bo@example.com", joined: true },
        ],
        areas: [{ name: "Facilities", aliases: ["projector", "room"], owners: ["ada@example.com"] }],
      });
    }
  });
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
  });
  afterAll(async () => {
    await service?.close();
  });

  it("shows a request from another person without a click, and keeps it across a restart offline", async ({ skip }) => {
    if (!service) skip();
    const ada = team.people.find((p) => p.email === "ada@example.com")!;
    const bo = team.people.find((p) => p.email === "bo@example.com")!;
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    const namespace = await seedSignIn(d, { api: API, companyId: team.companyId, person: ada });
    await waitFor(() => d.run<boolean>(`return ${FRAME} !== null && ${FRAME}.textContent.includes("Your workspace is open.");`));

    const body = "The projector in room 4 shows a blank picture";
    const sent = await fetch(`${service!.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify({ id: "i_0123456789ABCDEFGHJKMNPQRS", body, urgent: false, clarifyingAreaId: null }),
    });
    expect(sent.status).toBe(200);
    await waitFor(() => d.run<boolean>(`return ${FRAME}.textContent.includes(arguments[0]);`, body), 20_000);
    // Written to the device before the program goes.
    await waitFor(async () => {
      const stored = await d.run<{ value: string | null }>(
        `return await window.__ORVANET_IPC__.invoke("secure_store_read", { namespace: arguments[0] });`,
        namespace
      );
      return stored.value?.includes(body) ? true : undefined;
    });
    await d.quit();
    driver = undefined;
    await service!.close();
    service = undefined;

    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const again = driver;
    await waitFor(() => again.run<boolean>(`return ${FRAME} !== null && ${FRAME}.textContent.includes(arguments[0]);`, body), 30_000);
    await again.run(
      `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
      [API, `${API}#sign-ins-v1`]
    );
  });
});
