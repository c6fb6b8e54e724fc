// The whole client in Chromium over the cold-start bench's full record (10,000 items, 50,000 events), its shell
// stood in by the test bridge: from the record's arrival to the first render and to "ready", split by the page's
// own marks, as medians over runs. PROFILE=<file> also writes a CPU profile of one run (unminified build).
// Run: npx tsx bench/boot-profile.ts [runs]
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { build } from "vite";
import { injectTestBridge } from "../e2e/browser/inject-bridge";
import { RECORD_SOURCE } from "./cold-start-seed";
import { FLAGS } from "./queue-ui";

const HERE = fileURLToPath(new URL(".", import.meta.url));
// The served client's module finds the web folder from its own; run as a script, that folder is named here.
(globalThis as { __dirname?: string }).__dirname = resolve(HERE, "../e2e/browser");
const { removeBuild, serveClient } = await import("../e2e/browser/served-client");
const WEB = resolve(HERE, "../web");
const SESSION = { token: "t".repeat(40), companyId: "c_bench", personId: "p_me", expiresAt: "2999-01-01T00:00:00.000Z" };
const MARKS = ["record-read", "record-parsed", "store-hydrated", "record-hydrated", "first-render", "ready"];
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

async function main(): Promise<void> {
  const runs = Number(process.argv[2] ?? 5);
  const profile = process.env.PROFILE;
  const dist = mkdtempSync(join(tmpdir(), "orvanet-boot-"));
  await build({ root: WEB, configFile: join(WEB, "vite.config.ts"), logLevel: "silent", build: { outDir: dist, emptyOutDir: true, minify: !profile } });
  const client = await serveClient(dist);
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: FLAGS });
  const rows: Record<string, number>[] = [];
  try {
    for (let r = 0; r < runs; r++) {
      const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
      const page = await context.newPage();
      await injectTestBridge(page);
      await page.addInitScript(
        ({ source, args }) => {
          const text = new Function(source).apply(null, args) as string;
          const test = (window as unknown as { __ORVANET_TEST__: { answer(c: string, v: unknown): void } }).__ORVANET_TEST__;
          test.answer("secure_store_read", { value: text, recovered: false });
        },
        { source: RECORD_SOURCE, args: [SESSION.companyId, SESSION.personId, 10_000, 50_000, "http://localhost:8080"] }
      );
      await page.addInitScript((session) => {
        const test = (window as unknown as { __ORVANET_TEST__: { setSession(n: string, v: string): void } }).__ORVANET_TEST__;
        test.setSession("http://localhost:8080", session);
      }, JSON.stringify(SESSION));
      const cdp = profile && r === runs - 1 ? await context.newCDPSession(page) : null;
      if (cdp) {
        await cdp.send("Profiler.enable");
        await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
        await cdp.send("Profiler.start");
      }
      await page.goto(client.origin);
      await page.waitForFunction(() => performance.getEntriesByName("orvanet:ready").length > 0, null, { timeout: 120_000 });
      if (cdp) {
        const marks = await page.evaluate(() => ({ now: performance.now(), marks: performance.getEntriesByType("mark").map((m) => [m.name, m.startTime] as const) }));
        const { profile: data } = await cdp.send("Profiler.stop");
        // The profile's clock against the page's: both read at the stop, a few ms apart.
        const shift = (data.endTime - data.startTime) / 1000 - marks.now;
        writeFileSync(profile!, JSON.stringify(data));
        for (const [name, at] of marks.marks) console.log(`profile ms ${(at + shift).toFixed(0).padStart(6)}  ${name}`);
      }
      const cards = await page.evaluate(() => document.querySelectorAll(".queue-card").length);
      if (cards === 0) throw new Error("The queue drew no cards: the record did not reach the frame.");
      rows.push(
        await page.evaluate((names) => {
          const out: Record<string, number> = {};
          for (const n of names) out[n] = performance.getEntriesByName(`orvanet:${n}`)[0]?.startTime ?? NaN;
          return out;
        }, MARKS)
      );
      await context.close();
    }
  } finally {
    await browser.close();
    await client.close();
    removeBuild(dist);
  }
  console.log(`boot in Chromium, 10,000 items / 50,000 events; medians over ${runs} runs, ms after the record's arrival`);
  for (const n of MARKS.slice(1)) console.log(`  ${n.padEnd(16)} ${median(rows.map((x) => x[n]! - x["record-read"]!)).toFixed(0).padStart(6)}`);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
