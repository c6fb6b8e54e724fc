// The real program while the service is away and when it comes back: the offline line shows within 6 s of a
// dropped live socket, a refused connection or requests that hang, a request written meanwhile is shown as
// waiting to be sent (never as sent), and it reaches the service once, within 3 s of the service answering again.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { Outage, ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { acme } from "../acme";
import { Driver, quitSignedOut, seedSignIn, startLocalService, waitFor, writeInBox } from "./harness";

const API = "http://localhost:8080";
const OFFLINE = "Not connected to the service. Changes you make go out once Orvanet is connected again.";
const SUSTAINED_MS = 40_000;
const WAITING = "Saved on this device. It goes out as soon as Orvanet is connected.";

/** How long after `from` the condition first held, polled every 100 ms up to `limitMs`. */
async function elapsedUntil(from: number, check: () => Promise<boolean>, limitMs: number): Promise<number> {
  const deadline = from + limitMs;
  for (;;) {
    if (await check()) return Date.now() - from;
    if (Date.now() > deadline) throw new Error(`not within ${limitMs} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe("the real program while the service is away", () => {
  let service: ServiceHandle;
  let team: Seeded;
  let driver: Driver | undefined;

  beforeAll(async () => {
    service = await startLocalService();
    team = service.seed(acme());
  }, 90_000);
  afterAll(async () => {
    await service?.outage(null);
    await service?.close();
  });
  afterEach(async () => {
    await service.outage(null);
    await quitSignedOut(driver, [API]);
    driver = undefined;
  });

  it("says so within 6 s of a dropped socket, a refusal or a hang, keeps new work as not sent, and sends it once within 3 s of the return", async () => {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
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
    // Connected: the live socket is open and a pull has been answered.
    await waitFor(
      () => service.requests().some((r) => r.live) && service.requests().some((r) => r.path === "/sync"),
      30_000,
    );
    await new Promise((r) => setTimeout(r, 1_500));

    const offlineShown = () =>
      d.run<boolean>(
        `return (document.querySelector(".frame-offline")?.textContent ?? "").includes(arguments[0]);`,
        OFFLINE,
      );
    const write = (text: string) => writeInBox(d, text);
    // The receipt of the request just written, in the Box or docked over the Subjects map.
    const receipt = () =>
      d.run<{ badge: string; line: string } | null>(
        `const r = document.querySelector('section.box-receipt');
         if (!r) return null;
         return { badge: r.querySelector(".box-receipt__head")?.textContent ?? "", line: r.querySelector(".box-receipt__status")?.textContent ?? "" };`,
      );
    const sentRow = (text: string) =>
      d.run<string | null>(
        `const card = [...document.querySelectorAll("button.sent-row")].find((a) => (a.textContent ?? "").includes(arguments[0]));
         return card ? card.textContent : null;`,
        text,
      );

    const figures: Record<string, number> = {};
    const phases: [Outage, string][] = [
      ["drop", "Please pay the invoice from Vika after the live socket dropped"],
      ["refuse", "Please pay the invoice from Nordlys while the service refuses"],
      ["hang", "Please pay the invoice from Fjord while the service hangs"],
    ];
    const pulls = () => service.requests().filter((r) => r.path === "/sync").length;
    for (const [mode, text] of phases) {
      if (mode === "drop") {
        // Right after a poll, so that for the next 15 s nothing but the dropped socket can tell the service is gone.
        const before = pulls();
        await waitFor(() => pulls() > before, 30_000);
      }
      const started = Date.now();
      await service.outage(mode);
      let from = started;
      if (mode === "hang") {
        // Nothing asks the service while it is quiet; the request written now is what meets the hang.
        from = Date.now();
        await write(text);
      }
      figures[`${mode}: offline line`] = await elapsedUntil(from, offlineShown, 60_000);
      if (mode !== "hang") await write(text);

      // Written while away: waiting to be sent, in the receipt and in the sent list, never "Sent".
      const shown = await waitFor(async () => {
        const r = await receipt();
        return r && r.line.includes(WAITING) ? r : undefined;
      }, 15_000);
      expect(shown.badge).not.toContain("Sent");
      // While offline the receipt stays in the Box (the journey over the map waits for a connection).
      await d.run(
        `[...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent.trim() === "Close")?.click();`,
      );
      await waitFor(() => d.run<boolean>(`return document.querySelector('[role="dialog"]') === null;`), 10_000);
      await d.run(
        `[...document.querySelectorAll("nav button")].find((b) => (b.textContent ?? "").startsWith("Sent"))?.click();`,
      );
      const row = await waitFor(() => sentRow(text), 10_000);
      expect(row).toContain("Saved on this device, not sent yet");
      expect([...service.state.items.values()].some((i) => i.body === text)).toBe(false);

      // A refusal that lasts, long enough for every retry delay to have grown.
      if (mode === "refuse") await new Promise((r) => setTimeout(r, Math.max(0, started + SUSTAINED_MS - Date.now())));
      const back = Date.now();
      await service.outage(null);
      figures[`${mode}: back to sent`] = await elapsedUntil(
        back,
        async () => [...service.state.items.values()].some((i) => i.body === text),
        60_000,
      );
      await waitFor(async () => !(await offlineShown()), 20_000);
      // Once: the service holds it once, and the device no longer holds it as waiting.
      expect([...service.state.items.values()].filter((i) => i.body === text)).toHaveLength(1);
      await waitFor(async () => !((await sentRow(text)) ?? "").includes("not sent yet"), 20_000);
      await d.run(
        `[...document.querySelectorAll("nav button")].find((b) => (b.textContent ?? "").startsWith("My queue"))?.click();`,
      );
    }
    console.log(JSON.stringify(figures));
    expect(figures["drop: offline line"]).toBeLessThan(6_000 + 1_000);
    expect(figures["refuse: offline line"]).toBeLessThan(6_000 + 1_000);
    expect(figures["hang: offline line"]).toBeLessThan(6_000 + 1_000);
    expect(figures["drop: back to sent"]).toBeLessThan(3_000 + 1_000);
    expect(figures["refuse: back to sent"]).toBeLessThan(3_000 + 1_000);
    expect(figures["hang: back to sent"]).toBeLessThan(3_000 + 1_000);
  }, 300_000);
});
