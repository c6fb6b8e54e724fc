// The controller in the real program against the local service: work another person sends appears without a
// click, and is still there after quitting and starting again with the service stopped.
import { createServer, type Server, type Socket } from "node:net";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { onServicePort } from "../service/port";
import type { ServiceHandle } from "../service/main";
import type { Seeded } from "../service/seed";
import { ADA, acme, BO, FACILITIES } from "../acme";
import { Driver, seedSignIn, startLocalService, waitFor } from "./harness";
import { shell } from "../../web/src/copy/en/shell";

const API = "http://localhost:8080";
const FRAME = `document.querySelector('.frame')`;

describe("the controller in the shell", () => {
  let driver: Driver | undefined;
  let service: ServiceHandle | undefined;
  let team: Seeded;

  beforeAll(async () => {
    service = await startLocalService();
    team = service.seed(acme({ areas: [{ ...FACILITIES, aliases: ["projector", "room"] }] }));
  }, 90_000);
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
  });
  afterAll(async () => {
    await service?.close();
  });

  it("shows a request from another person without a click, and keeps it across a restart offline", async () => {
    const ada = team.people.find((p) => p.email === ADA.email)!;
    const bo = team.people.find((p) => p.email === BO.email)!;
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    const namespace = await seedSignIn(d, { api: API, companyId: team.companyId, person: ada });
    await waitFor(() =>
      d.run<boolean>(`return ${FRAME} !== null && ${FRAME}.textContent.includes("Your workspace is open.");`),
    );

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
        namespace,
      );
      return stored.value?.includes(body) ? true : undefined;
    });
    await d.quit();
    driver = undefined;
    await service!.close();
    service = undefined;

    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const again = driver;
    await waitFor(
      () => again.run<boolean>(`return ${FRAME} !== null && ${FRAME}.textContent.includes(arguments[0]);`, body),
      30_000,
    );
    await again.run(
      `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
      [API, `${API}#sign-ins-v1`],
    );
  });
});

describe("a signed-in start against a service that takes the connection and never answers", () => {
  let driver: Driver | undefined;
  let silent: Server | undefined;
  const held = new Set<Socket>();
  let firstAsked: number | null = null;

  beforeAll(async () => {
    silent = await onServicePort(
      () =>
        new Promise<Server>((resolve, reject) => {
          const server = createServer((socket) => {
            firstAsked ??= Date.now();
            held.add(socket);
            socket.on("error", () => {});
            socket.on("close", () => held.delete(socket));
          });
          server.once("error", reject);
          server.listen(8080, "127.0.0.1", () => resolve(server));
        }),
      60,
    );
  });
  afterAll(async () => {
    await driver?.quit();
    for (const socket of held) socket.destroy();
    // Without the port there is no server to close, and the suite's failure is the port's.
    if (silent) await new Promise((r) => silent!.close(r));
  });

  it("opens on the saved queue without waiting for the reachability probe", async () => {
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    const me = { id: "p_me", token: "t".repeat(40) };
    const body = "The projector in room 4 shows a blank picture";
    const record = {
      people: [
        {
          id: me.id,
          companyId: "c_silent",
          name: "Ada",
          email: "ada@example.com",
          role: null,
          isAdmin: false,
          deactivatedAt: null,
          joinedAt: "2024-01-01T00:00:00.000Z",
        },
      ],
      items: [
        {
          id: "i_0123456789ABCDEFGHJKMNPQRS",
          companyId: "c_silent",
          type: "request",
          body,
          senderId: me.id,
          ownerId: me.id,
          eligibleOwnerIds: [],
          claimedAt: null,
          areaId: null,
          fallbackOwnerId: null,
          state: "open",
          dueAt: "2999-01-01T16:00:00.000Z",
          dueIsInferred: true,
          urgent: false,
          deliverAt: null,
          deliveredAt: "2026-01-01T00:00:00.000Z",
          closedAt: null,
          outcome: null,
          snoozedUntil: null,
          hasSnoozed: false,
          hasReopened: false,
          routingId: null,
          watcherIds: [],
          createdAt: "2026-01-01T00:00:00.000Z",
          updatedAt: "2026-01-01T00:00:00.000Z",
          version: 1,
        },
      ],
    };
    await seedSignIn(d, { api: API, companyId: "c_silent", person: me, record });
    firstAsked = null;
    await d.refresh();
    // The page's own clock says when the frame was first drawn; the service's when the page first asked it.
    const drawn = await waitFor(
      () =>
        d.run<number | undefined>(
          `const mark = performance.getEntriesByName("orvanet:first-render")[0];
           return mark && ${FRAME} !== null && ${FRAME}.textContent.includes(arguments[0]) ? performance.timeOrigin + mark.startTime : undefined;`,
          body,
        ),
      30_000,
    );
    expect(firstAsked).not.toBeNull();
    // The probe gives up after 2.5 s; the saved work was on screen before that.
    expect(drawn - firstAsked!).toBeLessThan(2_400);
    // Opened from disk, the person still learns within 6 s that nothing reaches the service (1 s of polling slack).
    const offline = await waitFor(
      () =>
        d.run<number | undefined>(
          `return (document.querySelector(".frame-offline")?.textContent ?? "").includes(arguments[0]) ? Date.now() : undefined;`,
          shell.offlineWorking,
        ),
      30_000,
    );
    expect(offline - firstAsked!).toBeLessThan(6_000 + 1_000);
    await d.run(
      `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
      [API, `${API}#sign-ins-v1`],
    );
  });
});
