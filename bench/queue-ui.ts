// The queue in Chromium, production build, 10,000 items in the record: the first render, a claim and a done
// from the queue and a keystroke in the Box, each from the action until the next frame, as medians.
// Baseline: an empty frame (requestAnimationFrame alone) measured the same way.
// Run: npx tsx bench/queue-ui.ts
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type Page } from "playwright-core";
import { build } from "vite";

const HERE = fileURLToPath(new URL(".", import.meta.url));
const WEB = resolve(HERE, "../web");
const PAGE = resolve(HERE, "queue-ui/page.tsx");
const MIME: Record<string, string> = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

/** Serves a built folder on loopback; paths without a file go to index.html. */
export async function serveFolder(dist: string): Promise<{ origin: string; close: () => Promise<void> }> {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname)).replace(
      /^(\.\.[/\\])+/,
      "",
    );
    let file = join(dist, path);
    if (!file.startsWith(dist) || !existsSync(file) || extname(file) === "") file = join(dist, "index.html");
    res.writeHead(200, { "content-type": MIME[extname(file)] ?? "application/octet-stream" });
    res.end(readFileSync(file));
  });
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  const { port } = server.address() as AddressInfo;
  return { origin: `http://127.0.0.1:${port}`, close: () => new Promise((r) => server.close(() => r())) };
}
export const FLAGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

/** The bench pages' baseline: how long an empty frame takes (one animation frame, then a task), 21 times. */
export function frameBaseline(page: Page): Promise<number[]> {
  return page.evaluate(async () => {
    const out: number[] = [];
    for (let i = 0; i < 21; i++) {
      const t = performance.now();
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      out.push(performance.now() - t);
    }
    return out;
  });
}

/** Builds a bench page (the queue page unless another is named) as the client is built for production. */
export async function buildQueuePage(page: string = PAGE): Promise<string> {
  const root = mkdtempSync(join(tmpdir(), "orvanet-queue-src-"));
  const dist = mkdtempSync(join(tmpdir(), "orvanet-queue-"));
  const html = readFileSync(join(WEB, "index.html"), "utf8").replace('src="/src/main.tsx"', 'src="/page.tsx"');
  writeFileSync(join(root, "index.html"), html);
  writeFileSync(join(root, "page.tsx"), `import ${JSON.stringify(page)};\n`);
  try {
    await build({
      root,
      configFile: join(WEB, "vite.config.ts"),
      publicDir: join(WEB, "public"),
      logLevel: "silent",
      mode: "production",
      build: { outDir: dist, emptyOutDir: true },
    });
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
  return dist;
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

async function main(): Promise<void> {
  const dist = await buildQueuePage();
  const client = await serveFolder(dist);
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: FLAGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(`${client.origin}/?n=10000&box=1`);
    await page.waitForSelector(".queue-card");
    const times = (name: "firstRender" | "claim" | "done" | "keystroke", runs: number) =>
      page.evaluate(
        async ([fn, n]) => {
          const out: [number, number][] = [];
          for (let i = 0; i < (n as number); i++) out.push(await window.orvanetBench[fn as "claim"]());
          return out;
        },
        [name, runs] as const,
      );
    const baseline = await frameBaseline(page);
    const keystroke = await times("keystroke", 31);
    const claim = await times("claim", 21);
    const done = await times("done", 21);
    const first = await times("firstRender", 11);
    const rows = await page.evaluate(() => document.querySelectorAll(".queue-card").length);
    const line = (name: string, xs: [number, number][], goal: number) =>
      console.log(
        `  ${name.padEnd(22)} ${median(xs.map((x) => x[0]))
          .toFixed(2)
          .padStart(7)} ${median(xs.map((x) => x[1]))
          .toFixed(2)
          .padStart(9)}   goal < ${goal}`,
      );
    console.log(
      `queue ui, 10,000 items, ${rows} cards drawn; medians in ms from the action: work done (rule, store, render) / next frame`,
    );
    console.log(
      `  ${"empty frame (baseline)".padEnd(22)} ${"".padStart(7)} ${median(baseline).toFixed(2).padStart(9)}`,
    );
    line("first render", first, 100);
    line("claim", claim, 16);
    line("done", done, 16);
    line("Box keystroke", keystroke, 16);
  } finally {
    await browser.close();
    await client.close();
    rmSync(dist, { recursive: true, force: true });
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
