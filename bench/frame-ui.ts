// The frame in Chromium, production build, 10,000 items in the record: switching places in the sidebar and
// opening an item's page, each from the action until the next frame, as medians.
// Baseline: an empty frame (requestAnimationFrame alone) measured the same way.
// Run: npx tsx bench/frame-ui.ts
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { buildQueuePage, FLAGS, frameBaseline, serveFolder } from "./queue-ui";

const HERE = fileURLToPath(new URL(".", import.meta.url));
const PAGE = resolve(HERE, "frame-ui/page.tsx");
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

async function main(): Promise<void> {
  const dist = await buildQueuePage(PAGE);
  const client = await serveFolder(dist);
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: FLAGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(`${client.origin}/?n=10000`);
    await page.waitForSelector(".queue-card");
    const cards = await page.evaluate(() => document.querySelectorAll(".queue-card").length);
    const times = (name: "switchPlace" | "openItem" | "closeItem", runs: number, between?: "closeItem") =>
      page.evaluate(
        async ([fn, n, after]) => {
          const out: number[] = [];
          for (let i = 0; i < (n as number); i++) {
            out.push(await window.orvanetBench[fn as "switchPlace"]());
            if (after) await window.orvanetBench[after as "closeItem"]();
          }
          return out;
        },
        [name, runs, between ?? null] as const
      );
    const baseline = await frameBaseline(page);
    const switching = await times("switchPlace", 31);
    await page.evaluate(() => window.orvanetBench.openItem());
    const drawn = await page.evaluate(() => document.querySelector("main[data-item]")?.getAttribute("data-item") ?? "");
    if (drawn === "") throw new Error("The item page did not open.");
    await page.evaluate(() => window.orvanetBench.closeItem());
    const opening = await times("openItem", 21, "closeItem");
    const line = (name: string, xs: number[], goal: number) => console.log(`  ${name.padEnd(22)} ${median(xs).toFixed(2).padStart(9)}   goal < ${goal}`);
    console.log(`frame ui, 10,000 items, ${cards} queue cards drawn; medians in ms from the action to the next frame`);
    console.log(`  ${"empty frame (baseline)".padEnd(22)} ${median(baseline).toFixed(2).padStart(9)}`);
    line("switch place", switching, 16);
    // The page cycles through these places in this order.
    ["subjects", "people", "sent", "archive", "queue"].forEach((name, k) => line(`  to ${name}`, switching.filter((_, i) => i % 5 === k), 16));
    line("open an item", opening, 16);
  } finally {
    await browser.close();
    await client.close();
    rmSync(dist, { recursive: true, force: true });
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
