// The page's own boot marks inside the shell (WebKitGTK), over the record the cold-start run seeds: from the
// record's arrival to parsing, hydration, the first render and "ready", as medians over fresh starts.
//   scripts/desktop-session bash -c 'npx tsx bench/cold-start-seed.ts seed && npx tsx bench/boot-marks.ts 5'
// BESIDE=<another build of the program>: that build and this one take turns, for figures before and after.
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

(globalThis as { __dirname?: string }).__dirname = resolve(dirname(fileURLToPath(import.meta.url)), "../e2e/desktop");
const { Driver } = await import("../e2e/desktop/harness");

const MARKS = ["record-read", "record-parsed", "store-hydrated", "record-hydrated", "first-render", "ready"];
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

async function once(program: string | undefined): Promise<Record<string, number>> {
  const driver = await Driver.launch([], {
    ORVANET_PERF: undefined,
    ...(program ? { ORVANET_TEST_PROGRAM: program } : {}),
  });
  try {
    for (let i = 0; i < 600; i++) {
      const marks = await driver.run<Record<string, number> | null>(
        `const ready = performance.getEntriesByName("orvanet:ready").length > 0;
         if (!ready) return null;
         const out = {};
         for (const m of performance.getEntriesByType("mark")) if (m.name.startsWith("orvanet:")) out[m.name.slice(8)] = m.startTime;
         return out;`,
      );
      if (marks) return marks;
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error("the page never became ready");
  } finally {
    await driver.quit();
  }
}

function report(title: string, rows: Record<string, number>[]): void {
  const span = (from: string, to: string) =>
    median(rows.map((x) => x[to]! - x[from]!))
      .toFixed(0)
      .padStart(5);
  console.log(
    `  ${title.padEnd(24)} arrival ${median(rows.map((x) => x["record-read"]!))
      .toFixed(0)
      .padStart(5)}  parse ${span("record-read", "record-parsed")}` +
      `  hydration ${span("record-parsed", "store-hydrated")}  first frame ${span("store-hydrated", "first-render")}  arrival to first render ${span("record-read", "first-render")}`,
  );
}

const runs = Number(process.argv[2] ?? 5);
const programs: { title: string; program: string | undefined; rows: Record<string, number>[] }[] = [
  { title: "this build", program: undefined, rows: [] },
];
if (process.env.BESIDE)
  programs.push({ title: process.env.BESIDE.split("/").pop()!, program: process.env.BESIDE, rows: [] });
for (let r = 0; r < runs; r++) for (const p of programs) p.rows.push(await once(p.program));
console.log(
  `boot marks in the shell over ${runs} starts each: the record's arrival from the page's start, then medians of each start's part, ms`,
);
for (const p of programs) report(p.title, p.rows);
