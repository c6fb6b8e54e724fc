// The frame in Chromium, production build, 10,000 items in the record: switching places in the sidebar,
// opening an item's page and closing it, each from the action until the next frame, as medians.
// Baseline: an empty frame (requestAnimationFrame alone) measured the same way.
// Actions follow each other one frame apart, so "to the next frame" is the wait for that frame plus its own
// style, layout and paint: the JavaScript of an action mostly hides in the wait. The second column is the
// main thread's work for the action, from a trace: its tasks (script, style, layout, paint) from the action to
// that frame's end, idle time left out. That is what has to fit in a 16 ms frame.
// Run: npx tsx bench/frame-ui.ts
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type Browser, type Page } from "playwright-core";
import { buildQueuePage, FLAGS, frameBaseline, serveFolder } from "./queue-ui";

const HERE = fileURLToPath(new URL(".", import.meta.url));
const PAGE = resolve(HERE, "frame-ui/page.tsx");
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

type Action = "switchPlace" | "openItem" | "closeItem";

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  pid: number;
  tid: number;
  cat?: string;
  args?: { name?: string };
}

// The time within [from, to] that some of `spans` cover; they can nest (a task run inside another, a paint in a paint).
function covered(spans: readonly TraceEvent[], from: number, to: number): number {
  let total = 0;
  let reached = from;
  for (const e of spans) {
    const end = Math.min(to, e.ts + (e.dur ?? 0));
    const start = Math.max(reached, e.ts);
    if (end > start) total += end - start;
    reached = Math.max(reached, end);
  }
  return total / 1000;
}

const RENDERING = new Set(["UpdateLayoutTree", "Layout", "PrePaint", "Paint", "Layerize", "Commit"]);

interface Work {
  /** The main thread's busy time. */
  busy: number;
  /** The part of it spent on style, layout and paint, the frame's own and any forced earlier. */
  rendering: number;
}

/**
 * The main thread's work for each run of `measured`, from a trace: the renderer's tasks between a mark at the
 * action and a mark once its frame is done, each task cut to that span. `other`, when named, runs between
 * (closing the item that was opened, or opening the one to close) outside the spans.
 */
async function mainThreadWork(
  browser: Browser,
  page: Page,
  measured: Action,
  runs: number,
  other: Action | null,
  first = false,
): Promise<Work[]> {
  await browser.startTracing(page, {
    categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing"],
  });
  await page.evaluate(
    async ([fn, n, between, otherFirst]) => {
      const bench = window.orvanetBench as Record<string, () => Promise<number>>;
      for (let i = 0; i < (n as number); i++) {
        if (between && otherFirst) await bench[between as string]!();
        await bench[fn as string]!();
        if (between && !otherFirst) await bench[between as string]!();
      }
    },
    [measured, runs, other, first] as const,
  );
  const events = (JSON.parse((await browser.stopTracing()).toString()) as { traceEvents: TraceEvent[] }).traceEvents;
  const marks = events
    .filter((e) => e.cat?.includes("user_timing") && (e.name === "bench-action" || e.name === "bench-frame"))
    .sort((a, b) => a.ts - b.ts);
  const pid = marks[0]?.pid;
  const tid = events.find((e) => e.name === "thread_name" && e.pid === pid && e.args?.name === "CrRendererMain")?.tid;
  const main = events.filter((e) => e.ph === "X" && e.pid === pid && e.tid === tid).sort((a, b) => a.ts - b.ts);
  const tasks = main.filter((e) => e.name === "RunTask");
  const rendering = main.filter((e) => RENDERING.has(e.name));
  const spans: [number, number][] = [];
  for (let i = 0; i + 1 < marks.length; i++)
    if (marks[i]!.name === "bench-action" && marks[i + 1]!.name === "bench-frame")
      spans.push([marks[i]!.ts, marks[i + 1]!.ts]);
  // Every action marks its span; those of `other` are left out.
  const mine = spans.filter((_, i) => (other === null ? true : first ? i % 2 === 1 : i % 2 === 0));
  const out = mine.map(([from, to]) => ({ busy: covered(tasks, from, to), rendering: covered(rendering, from, to) }));
  if (out.length !== runs) throw new Error(`The trace held ${out.length} of ${runs} runs.`);
  return out;
}

async function main(): Promise<void> {
  const dist = await buildQueuePage(PAGE);
  const client = await serveFolder(dist);
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: FLAGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(`${client.origin}/?n=10000`);
    await page.waitForSelector(".queue-card");
    const cards = await page.evaluate(() => document.querySelectorAll(".queue-card").length);
    // With `other`, each run of `name` is followed (or, with `otherFirst`, preceded) by one of `other`.
    const times = (name: Action, runs: number, other?: Action, otherFirst = false) =>
      page.evaluate(
        async ([fn, n, between, before]) => {
          const bench = window.orvanetBench as Record<string, () => Promise<number>>;
          const out: number[] = [];
          for (let i = 0; i < (n as number); i++) {
            if (between && before) await bench[between as string]!();
            out.push(await bench[fn as string]!());
            if (between && !before) await bench[between as string]!();
          }
          return out;
        },
        [name, runs, other ?? null, otherFirst] as const,
      );
    const baseline = await frameBaseline(page);
    const switching = await times("switchPlace", 31);
    await page.evaluate(() => window.orvanetBench.openItem());
    const drawn = await page.evaluate(
      () => document.querySelector(".frame[data-item]")?.getAttribute("data-item") ?? "",
    );
    if (drawn === "") throw new Error("The item page did not open.");
    await page.evaluate(() => window.orvanetBench.closeItem());
    const opening = await times("openItem", 21, "closeItem");
    const closing = await times("closeItem", 21, "openItem", true);
    const switchWork = await mainThreadWork(browser, page, "switchPlace", 30, null);
    const openWork = await mainThreadWork(browser, page, "openItem", 21, "closeItem");
    const closeWork = await mainThreadWork(browser, page, "closeItem", 21, "openItem", true);
    const line = (name: string, xs: number[], goal: number, work: Work[]) =>
      console.log(
        `  ${name.padEnd(22)} ${median(xs).toFixed(2).padStart(9)} ${median(work.map((w) => w.busy))
          .toFixed(2)
          .padStart(11)} ${median(work.map((w) => w.rendering))
          .toFixed(2)
          .padStart(11)}   goal < ${goal}`,
      );
    console.log(
      `frame ui, 10,000 items, ${cards} queue cards drawn; medians in ms from the action: to the next frame / main thread's work / of it style, layout, paint`,
    );
    console.log(`  ${"empty frame (baseline)".padEnd(22)} ${median(baseline).toFixed(2).padStart(9)}`);
    line("switch place", switching, 16, switchWork);
    // The page cycles through these places in this order; the traced switches go on from where the timed ones ended.
    ["subjects", "people", "sent", "archive", "queue"].forEach((name, k) =>
      line(
        `  to ${name}`,
        switching.filter((_, i) => i % 5 === k),
        16,
        switchWork.filter((_, i) => (i + switching.length) % 5 === k),
      ),
    );
    line("open an item", opening, 16, openWork);
    line("close an item", closing, 16, closeWork);
  } finally {
    await browser.close();
    await client.close();
    rmSync(dist, { recursive: true, force: true });
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
