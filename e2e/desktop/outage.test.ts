// The real program on a disk that fills and empties, and behind a link that resets or goes dead at a random
// moment, a service that fails every request, a pull that drips and one far too large: work written meanwhile is
// kept, goes out once when it can, and the window says the service is away within seconds.
import { execFileSync } from "node:child_process";
import { closeSync, mkdirSync, openSync, unlinkSync, writeSync } from "node:fs";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/server";
import { startService } from "../service/server";
import type { Seeded } from "../service/seed";
import { acme } from "../acme";
import { startForwarder, type Forwarder } from "./forwarder";
import { Driver, quitSignedOut, seedSignIn, waitFor, writeInBox } from "./harness";

const API = "http://localhost:8080";
const OFFLINE = "Not connected to the service. Changes you make go out once Orvanet is connected again.";
const FAILED = "That didn’t work. Nothing was lost. Try again.";
const NOT_SAVED = "This action is not saved on this device. Keep Orvanet open and try again.";
const BOX_NOT_SAVED = "Your request is not saved yet.";

/** How long after `from` the condition first held, polled every 100 ms up to `limitMs`. */
async function elapsedUntil(from: number, check: () => Promise<boolean>, limitMs: number): Promise<number> {
  const deadline = from + limitMs;
  for (;;) {
    if (await check()) return Date.now() - from;
    if (Date.now() > deadline) throw new Error(`not within ${limitMs} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** Writes into `dir` until not one more byte fits. */
function fill(dir: string): string {
  const path = join(dir, "filler");
  const fd = openSync(path, "w");
  try {
    for (const size of [1024 * 1024, 64 * 1024, 4096, 1]) {
      const block = Buffer.alloc(size, 1);
      try {
        for (;;) writeSync(fd, block);
      } catch {
        // full at this size; smaller ones may still fit
      }
    }
  } finally {
    closeSync(fd);
  }
  return path;
}

describe("the real program when its disk or its link fails", () => {
  let service: ServiceHandle;
  let link: Forwarder;
  let team: Seeded;
  let driver: Driver | undefined;
  let mounted: string | null = null;

  beforeAll(async () => {
    service = await startService({ port: 0, host: "127.0.0.1" });
    link = await startForwarder(8080, service.port);
    team = service.seed(acme());
  }, 90_000);
  afterAll(async () => {
    await link?.close();
    await service?.outage(null);
    await service?.close();
  });
  afterEach(async () => {
    link.set("pass");
    await service.outage(null);
    await fetch(`${service.url}/__control/script`, { method: "DELETE" }).catch(() => {});
    await quitSignedOut(driver, [API]);
    driver = undefined;
    if (mounted) execFileSync("umount", ["-l", mounted]);
    mounted = null;
  });

  async function signedIn(): Promise<Driver> {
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
    await waitFor(
      () => service.requests().some((r) => r.live) && service.requests().some((r) => r.path === "/sync"),
      30_000,
    );
    await new Promise((r) => setTimeout(r, 1_500));
    return d;
  }

  const pageText = (d: Driver) => d.run<string>(`return document.body.innerText;`);
  const offlineShown = (d: Driver) =>
    d.run<boolean>(
      `return (document.querySelector(".frame-offline")?.textContent ?? "").includes(arguments[0]);`,
      OFFLINE,
    );
  const held = (text: string) => [...service.state.items.values()].filter((i) => i.body === text).length;
  const closeBox = async (d: Driver) => {
    await d.run(
      `[...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent.trim() === "Close")?.click();`,
    );
    await waitFor(() => d.run<boolean>(`return document.querySelector('[role="dialog"]') === null;`), 10_000);
  };

  it.runIf(process.getuid?.() === 0)(
    "sends a request written while the disk was full once it has room again, once, and the Box follows",
    async () => {
      const dir = join(process.env.XDG_DATA_HOME ?? join(process.env.HOME!, ".local/share"), "com.orvanet.app");
      mkdirSync(dir, { recursive: true });
      execFileSync("mount", ["-t", "tmpfs", "-o", "size=24m,mode=0700", "tmpfs", dir]);
      mounted = dir;
      const d = await signedIn();

      const filler = fill(dir);
      // Long enough that its record needs more room than the rotation of the backup frees.
      const text =
        `Please pay the invoice from Vika while the disk is full. ${"The details follow. ".repeat(180)}`.trim();
      await writeInBox(d, text);
      // The failure happened: the Box says the request is not saved, the action is marked so, nothing went out.
      await waitFor(async () => (await pageText(d)).includes(BOX_NOT_SAVED), 15_000);
      await waitFor(async () => (await pageText(d)).includes(NOT_SAVED), 15_000);
      await new Promise((r) => setTimeout(r, 3_000));
      expect(held(text)).toBe(0);

      unlinkSync(filler);
      const roomAt = Date.now();
      const sentAfter = await elapsedUntil(roomAt, async () => held(text) > 0, 30_000);
      // The Box shows the request's receipt again, not the failed save, and it is not a refusal.
      const receipt = await waitFor(
        () =>
          d.run<string | null>(
            `const dialog = document.querySelector('[role="dialog"]');
             if (!dialog || (dialog.textContent ?? "").includes(arguments[0])) return null;
             return dialog.querySelector("section.box-receipt .box-receipt__head")?.textContent ?? null;`,
            BOX_NOT_SAVED,
          ),
        15_000,
      );
      expect(receipt).not.toContain("Not sent");
      await new Promise((r) => setTimeout(r, 3_000));
      expect(held(text)).toBe(1);
      console.log(JSON.stringify({ "disk room: sent after": sentAfter }));
    },
    240_000,
  );

  it("says so within 6 s when the link resets or goes dead at a random moment, and sends what waited once", async () => {
    const d = await signedIn();
    const figures: Record<string, number> = {};
    const pulls = () => service.requests().filter((r) => r.path === "/sync").length;
    for (const mode of ["reset", "dead"] as const) {
      const before = pulls();
      await waitFor(() => pulls() > before, 30_000);
      // Somewhere in the quiet between two polls, where only the socket can tell.
      await new Promise((r) => setTimeout(r, Math.random() * 3_000));
      const started = Date.now();
      link.set(mode);
      figures[`${mode}: offline line`] = await elapsedUntil(started, () => offlineShown(d), 60_000);
      const text = `Please pay the invoice from Nordlys after the link went ${mode}`;
      await writeInBox(d, text);
      await new Promise((r) => setTimeout(r, 2_000));
      expect(held(text)).toBe(0);
      const back = Date.now();
      link.set("pass");
      figures[`${mode}: back to sent`] = await elapsedUntil(back, async () => held(text) > 0, 60_000);
      await waitFor(async () => !(await offlineShown(d)), 20_000);
      await closeBox(d);
      expect(held(text)).toBe(1);
    }
    console.log(JSON.stringify(figures));
    expect(figures["reset: offline line"]).toBeLessThan(6_000 + 1_000);
    expect(figures["dead: offline line"]).toBeLessThan(6_000 + 1_000);
    expect(figures["reset: back to sent"]).toBeLessThan(3_000 + 1_000);
    expect(figures["dead: back to sent"]).toBeLessThan(3_000 + 1_000);
  }, 300_000);

  it("tells the person within 10 s of a service failing everything and within 20 s of a pull that drips", async () => {
    const d = await signedIn();
    const figures: Record<string, number> = {};
    const told = async () => (await offlineShown(d)) || (await pageText(d)).includes(FAILED);

    const started = Date.now();
    await service.outage("fail");
    figures["failing: told"] = await elapsedUntil(started, told, 60_000);
    const text = "Please pay the invoice from Fjord while the service fails";
    await writeInBox(d, text);
    await new Promise((r) => setTimeout(r, 2_000));
    expect(held(text)).toBe(0);
    await service.outage(null);
    await elapsedUntil(Date.now(), async () => held(text) > 0, 60_000);
    await waitFor(async () => !(await told()), 40_000);
    await closeBox(d);

    service.script(
      "GET",
      "/sync",
      Array.from({ length: 40 }, () => ({ drip: true as const })),
    );
    const dripFrom = Date.now();
    // A request written now is sent and followed by a pull, which drips.
    const dripped = "Please pay the invoice from Lumen while the pulls drip";
    await writeInBox(d, dripped);
    figures["drip: told"] = await elapsedUntil(dripFrom, told, 60_000);
    await fetch(`${service.url}/__control/script`, { method: "DELETE" });
    await closeBox(d);
    expect(held(text)).toBe(1);
    console.log(JSON.stringify(figures));
    expect(figures["failing: told"]).toBeLessThan(10_000);
    expect(figures["drip: told"]).toBeLessThan(20_000);
  }, 300_000);

  it("refuses a pull answer far larger than any it takes, without reading it whole, and goes on", async () => {
    const d = await signedIn();
    const HUGE = 100 * 1024 * 1024;
    service.script("GET", "/sync", [{ oversized: HUGE }, { oversized: HUGE }]);
    const text = "Please pay the invoice from Borealis before the huge answers";
    await writeInBox(d, text);
    const oversized = () => service.requests().filter((r) => r.path === "/sync" && r.scripted?.includes("oversized"));
    await waitFor(() => oversized().length === 2 && oversized().every((r) => r.answered !== undefined), 60_000);
    for (const answer of oversized()) expect(answer.answered!).toBeLessThan(16 * 1024 * 1024);
    // Ordinary pulls go on afterwards: work written next still goes out.
    await closeBox(d);
    const next = "Please pay the invoice from Borealis after the huge answers";
    await writeInBox(d, next);
    await waitFor(() => held(next) === 1, 60_000);
    expect(held(text)).toBe(1);
  }, 240_000);
});
