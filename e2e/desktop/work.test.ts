// The real program with the local service: the desktop shortcut opens the Box, and a request sent from it
// reaches the queue of the person who owns its subject.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { acme } from "../acme";
import { Driver, quitSignedOut, seedSignIn, startLocalService, waitFor, writeInBox } from "./harness";

const API = "http://localhost:8080";
const TEXT = "Please pay the overdue invoice from Nordlys";

describe("writing a request in the real program", () => {
  let service: ServiceHandle;
  let team: Seeded;
  let driver: Driver | undefined;

  beforeAll(async () => {
    service = await startLocalService();
    team = service.seed(acme());
  }, 90_000);
  afterAll(async () => {
    await service?.close();
  });
  afterEach(async () => {
    await quitSignedOut(driver, [API]);
    driver = undefined;
  });

  it("opens the Box on the desktop shortcut and the request reaches the owner's queue", async () => {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    const bo = team.people.find((p) => p.email === "bo@acme.test")!;
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    await seedSignIn(d, { api: API, companyId: team.companyId, person: ada, record: { timezone: "Europe/Stockholm" } });
    await waitFor(
      () =>
        d.run<boolean>(
          `return [...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent === "My queue");`,
        ),
      30_000,
    );

    await writeInBox(d, TEXT);
    const item = await waitFor(() => [...service.state.items.values()].find((i) => i.body === TEXT), 30_000);
    // In Bo's queue as the service hands it to Bo.
    const pull = await fetch(`${service.url}/sync?since=0`, { headers: { authorization: `Bearer ${bo.token}` } });
    const sync = (await pull.json()) as { items: { id: string; ownerId: string | null; state: string }[] };
    expect(sync.items.find((i) => i.id === item.id)).toMatchObject({ ownerId: bo.id, state: "open" });
    // The receipt names where it went: in the Box, or docked over the Subjects map once the journey starts.
    await waitFor(
      () =>
        d.run<boolean>(
          `return (document.querySelector('section[aria-label="Sent"]')?.textContent ?? "").includes("With Bo Books · Finance");`,
        ),
      30_000,
    );
  });
});
