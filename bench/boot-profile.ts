// The whole client in Chromium over the cold-start bench's full record (10,000 items, 50,000 events), its shell
// stood in by the test bridge: from the record's arrival to the first render and to "ready", split by the page's
// own marks, as medians over runs. PROFILE=<file> also writes a CPU profile of the last run (unminified build).
// Run: npx tsx bench/boot-profile.ts [runs]
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type Browser } from "playwright-core";
import { build } from "vite";
import { injectTestBridge } from "../e2e/browser/inject-bridge";
import { RECORD_SOURCE } from "./cold-start-seed";
import { FLAGS } from "./queue-ui";

const HERE = fileURLToPath(new URL(".", import.meta.url));
// The served client's module finds the web folder from its own; run as a script, that folder is named here.
(globalThis as { __dirname?: string }).__dirname = resolve(HERE, "../e2e/browser");
const { removeBuild, serveClient } = await import("../e2e/browser/served-client");
const WEB = resolve(HERE, "../web");
const SESSION = {
  token: "t".repeat(40),
  companyId: "c_bench",
  personId: "p_me",
  expiresAt: "2999-01-01T00:00:00.000Z",
};
const MARKS = ["record-read", "record-parsed", "store-hydrated", "record-hydrated", "first-render", "ready"];
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

const buildClient = async (minify: boolean): Promise<string> => {
  const dist = mkdtempSync(join(tmpdir(), "orvanet-boot-"));
  await build({
    root: WEB,
    configFile: join(WEB, "vite.config.ts"),
    logLevel: "silent",
    build: { outDir: dist, emptyOutDir: true, minify },
  });
  return dist;
};

async function bootOnce(
  browser: Browser,
  origin: string,
  profile: string | undefined,
): Promise<Record<string, number>> {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  try {
    const page = await context.newPage();
    await injectTestBridge(page);
    await page.addInitScript(
      ({ source, args }) => {
        const text = new Function(source).apply(null, args) as string;
        const test = (window as unknown as { __ORVANET_TEST__: { answer(c: string, v: unknown): void } })
          .__ORVANET_TEST__;
        test.answer("secure_store_read", { value: text, recovered: false });
      },
      { source: RECORD_SOURCE, args: [SESSION.companyId, SESSION.personId, 10_000, 50_000, "http://localhost:8080"] },
    );
    await page.addInitScript((session) => {
      const test = (window as unknown as { __ORVANET_TEST__: { setSession(n: string, v: string): void } })
        .__ORVANET_TEST__;
      test.setSession("http://localhost:8080", session);
    }, JSON.stringify(SESSION));
    const cdp = profile ? await context.newCDPSession(page) : null;
    if (cdp) {
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
      await cdp.send("Profiler.start");
    }
    await page.goto(origin);
    await page.waitForFunction(() => performance.getEntriesByName("orvanet:ready").length > 0, null, {
      timeout: 120_000,
    });
    if (cdp) {
      const { profile: data } = await cdp.send("Profiler.stop");
      writeFileSync(profile!, JSON.stringify(data));
    }
    const cards = await page.evaluate(() => document.querySelectorAll(".queue-card").length);
    if (cards === 0) throw new Error("The queue drew no cards: the record did not reach the frame.");
    return await page.evaluate((names) => {
      const out: Record<string, number> = {};
      for (const n of names) out[n] = performance.getEntriesByName(`orvanet:${n}`)[0]?.startTime ?? NaN;
      return out;
    }, MARKS);
  } finally {
    await context.close();
  }
}

function report(title: string, rows: Record<string, number>[]): void {
  const span = (from: string, to: string) =>
    median(rows.map((x) => x[to]! - x[from]!))
      .toFixed(0)
      .padStart(5);
  console.log(
    `  ${title.padEnd(24)} parse ${span("record-read", "record-parsed")}  hydration ${span("record-parsed", "store-hydrated")}` +
      `  first frame ${span("store-hydrated", "first-render")}  arrival to first render ${span("record-read", "first-render")}`,
  );
}

async function main(): Promise<void> {
  const runs = Number(process.argv[2] ?? 5);
  const profile = process.env.PROFILE;
  // BESIDE=<built client folder>: runs that build and this tree's, taking turns, for a figure before and after.
  const beside = process.env.BESIDE;
  const dist = await buildClient(!profile);
  const clients = [{ title: "this tree", client: await serveClient(dist), rows: [] as Record<string, number>[] }];
  if (beside) clients.push({ title: beside.split("/").pop()!, client: await serveClient(beside), rows: [] });
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: FLAGS });
  try {
    for (let r = 0; r < runs; r++) {
      for (const c of clients)
        c.rows.push(await bootOnce(browser, c.client.origin, profile && r === runs - 1 ? profile : undefined));
    }
  } finally {
    await browser.close();
    for (const c of clients) await c.client.close();
    removeBuild(dist);
  }
  console.log(`boot in Chromium, 10,000 items / 50,000 events: medians over ${runs} runs of each run's part, ms`);
  for (const c of clients) report(c.title, c.rows);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
