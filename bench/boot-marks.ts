// The page's own boot marks inside the shell (WebKitGTK), over the record the cold-start run seeds: from the
// record's arrival to parsing, hydration, the first render and "ready", as medians over fresh starts.
//   scripts/desktop-session bash -c 'npx tsx bench/cold-start-seed.ts seed && npx tsx bench/boot-marks.ts 5'
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

(globalThis as { __dirname?: string }).__dirname = resolve(dirname(fileURLToPath(import.meta.url)), "../e2e/desktop");
const { Driver } = await import("../e2e/desktop/harness");

const MARKS = ["record-read", "record-parsed", "store-hydrated", "record-hydrated", "first-render", "ready"];
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

async function once(): Promise<Record<string, number>> {
  const driver = await Driver.launch([], { ORVANET_PERF: undefined });
  try {
    for (let i = 0; i < 600; i++) {
      const marks = await driver.run<Record<string, number> | null>(
        `const ready = performance.getEntriesByName("orvanet:ready").length > 0;
         if (!ready) return null;
         const out = {};
         for (const m of performance.getEntriesByType("mark")) if (m.name.startsWith("orvanet:")) out[m.name.slice(8)] = m.startTime;
         return out;`
      );
      if (marks) return marks;
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error("the page never became ready");
  } finally {
    await driver.quit();
  }
}

const runs = Number(process.argv[2] ?? 5);
const rows: Record<string, number>[] = [];
for (let r = 0; r < runs; r++) rows.push(await once());
console.log(`boot marks in the shell over ${runs} starts (median ms after the record's arrival; the arrival itself from the page's start)`);
console.log(`  ${"record-read".padEnd(16)} ${median(rows.map((x) => x["record-read"]!)).toFixed(0).padStart(6)}`);
for (const n of MARKS.slice(1)) console.log(`  ${n.padEnd(16)} ${median(rows.map((x) => x[n]! - x["record-read"]!)).toFixed(0).padStart(6)}`);
