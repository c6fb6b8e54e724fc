// Memory under live traffic: the program signed in to the local service while someone sends one new request a
// second that lands in this person's queue, with the proportional set size of the program and every process it
// started read every 5 minutes, and its growth from the first reading.
// Run inside a throw-away desktop (make bench does):
//   scripts/desktop-session npx tsx bench/soak.ts
// SOAK_MINUTES=<n> (60), SOAK_EVERY_MINUTES=<n> (5).
import { spawn } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const HERE = dirname(fileURLToPath(import.meta.url));
(globalThis as { __dirname?: string }).__dirname = resolve(HERE, "../e2e/desktop");
const { Driver, PROGRAM, seedSignIn } = await import("../e2e/desktop/harness");
const { startService } = await import("../e2e/service/server");
const { TEAM, clientId } = await import("../e2e/service/testkit");

const MINUTES = Number(process.env.SOAK_MINUTES ?? 60);
const EVERY = Number(process.env.SOAK_EVERY_MINUTES ?? 5);
const API = "http://localhost:8080";

/**
 * PSS of a process and all its descendants, and the part of it that is their own anonymous memory, in KiB. The
 * rest is their share of mapped files (the WebKit libraries above all), which falls and rises as other programs
 * mapping the same files start and end.
 */
export function treeMemoryKib(root: number): { pss: number; anon: number } {
  const parent = new Map<number, number>();
  for (const entry of readdirSync("/proc")) {
    const pid = Number(entry);
    if (!Number.isInteger(pid)) continue;
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      parent.set(pid, Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // Ended meanwhile.
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) for (const [pid, ppid] of parent) if (ppid === tree[i]) tree.push(pid);
  const total = { pss: 0, anon: 0 };
  for (const pid of tree) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      total.pss += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
      total.anon += Number(/^Pss_Anon:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // Ended meanwhile.
    }
  }
  return total;
}

/** PSS of a process and all its descendants, in KiB. */
export function treePssKib(root: number): number {
  return treeMemoryKib(root).pss;
}

/** Least-squares slope of the readings, in KiB an hour. */
function slopePerHour(rows: { minute: number; kib: number }[]): number {
  const n = rows.length;
  const mx = rows.reduce((a, r) => a + r.minute, 0) / n;
  const my = rows.reduce((a, r) => a + r.kib, 0) / n;
  const sxy = rows.reduce((a, r) => a + (r.minute - mx) * (r.kib - my), 0);
  const sxx = rows.reduce((a, r) => a + (r.minute - mx) ** 2, 0);
  return sxx === 0 ? 0 : (sxy / sxx) * 60;
}

async function main(): Promise<void> {
  const service = await startService({ port: 8080, host: "127.0.0.1" });
  const team = service.seed(TEAM);
  const ada = team.people.find((p) => p.email === "ada@acme.test")!;
  const bo = team.people.find((p) => p.email === "bo@acme.test")!;
  const driver = await Driver.launch([], { ORVANET_PERF: undefined });
  await seedSignIn(driver, { api: API, companyId: team.companyId, person: { id: ada.id, token: ada.token } });
  await driver.quit();
  // A copy of the program, so that desktop tests run meanwhile do not take it for one of theirs still ending.
  const copy = join(mkdtempSync(join(tmpdir(), "orvanet-soak-")), "orvanet");
  copyFileSync(PROGRAM, copy);
  const child = spawn(copy, [], {
    env: { ...process.env, ORVANET_PERF: undefined },
    stdio: ["ignore", "ignore", "pipe"],
  });
  const stderr: string[] = [];
  child.stderr!.on("data", (d: Buffer) => stderr.push(d.toString()));
  const run = {
    child,
    stderr,
    stop: async () => {
      child.kill("SIGTERM");
      await new Promise((r) => setTimeout(r, 2000));
      if (child.exitCode === null) child.kill("SIGKILL");
    },
  };
  const pid = child.pid!;
  let sent = 0;
  let failed = 0;
  const send = async () => {
    const body = {
      id: clientId("i"),
      body: `Soak request ${sent + 1}: the meeting room screen needs a look`,
      urgent: false,
      clarifyingAreaId: null,
    };
    const res = await fetch(`${API}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify(body),
    }).catch(() => null);
    if (res?.ok) sent++;
    else failed++;
  };
  try {
    await new Promise((r) => setTimeout(r, 20_000));
    const readings: { minute: number; kib: number; anon: number; load: number }[] = [];
    // One reading is the least of fifteen taken a second apart: a single one lands anywhere between two of the
    // page's collections and swings by tens of MiB.
    const settled = async (traffic: boolean) => {
      const least = { pss: Infinity, anon: Infinity };
      for (let i = 0; i < 15; i++) {
        const now = treeMemoryKib(pid);
        least.pss = Math.min(least.pss, now.pss);
        least.anon = Math.min(least.anon, now.anon);
        if (traffic) await send();
        await new Promise((r) => setTimeout(r, 1000));
      }
      return least;
    };
    const read = async (minute: number) => {
      const { pss, anon } = await settled(minute > 0);
      const reading = { minute, kib: pss, anon, load: loadavg()[0]! };
      readings.push(reading);
      const growth = ((reading.kib / readings[0]!.kib - 1) * 100).toFixed(1);
      const anonGrowth = ((reading.anon / readings[0]!.anon - 1) * 100).toFixed(1);
      console.log(
        `  ${String(minute).padStart(3)} min  ${(reading.kib / 1024).toFixed(0).padStart(5)} MiB  ${growth.padStart(5)} %` +
          `  own ${(reading.anon / 1024).toFixed(0).padStart(5)} MiB  ${anonGrowth.padStart(5)} %  items sent ${sent}  load ${reading.load.toFixed(2)}`,
      );
    };
    console.log(
      `memory under live traffic: PSS of the program and every process it started ("own": its anonymous part, which other programs sharing the same libraries leave alone), one new item a second, every ${EVERY} minutes`,
    );
    await read(0);
    const started = Date.now();
    let next = started + 1000;
    while (Date.now() - started < MINUTES * 60_000) {
      await send();
      const wait = next - Date.now();
      next += 1000;
      if (wait > 0) await new Promise((r) => setTimeout(r, wait));
      const minute = Math.floor((Date.now() - started) / 60_000);
      if (minute > readings[readings.length - 1]!.minute && minute % EVERY === 0) {
        // The reading kept the traffic going itself; the pace starts again from here.
        await read(minute);
        next = Date.now() + 1000;
      }
      if (run.child.exitCode !== null) throw new Error(`the program ended: ${run.stderr.join("")}`);
    }
    if (readings[readings.length - 1]!.minute < MINUTES) await read(MINUTES);
    const first = readings[0]!.kib;
    const last = readings[readings.length - 1]!.kib;
    const loads = readings.map((r) => r.load);
    const firstOwn = readings[0]!.anon;
    const lastOwn = readings[readings.length - 1]!.anon;
    console.log(
      `  growth over ${MINUTES} minutes: ${((last / first - 1) * 100).toFixed(1)} % (goal < 5 %), ${(first / 1024).toFixed(0)} to ${(last / 1024).toFixed(0)} MiB;` +
        ` ${sent} items sent, ${failed} refused; load average ${Math.min(...loads).toFixed(2)}-${Math.max(...loads).toFixed(2)}`,
    );
    console.log(
      `  own anonymous memory over ${MINUTES} minutes: ${((lastOwn / firstOwn - 1) * 100).toFixed(1)} %, ${(firstOwn / 1024).toFixed(0)} to ${(lastOwn / 1024).toFixed(0)} MiB`,
    );
    // The first minutes of traffic warm the page's caches and compiled code once; what follows is the trend.
    const warm = readings.filter((r) => r.minute >= EVERY);
    if (warm.length >= 2) {
      const from = warm[0]!.kib;
      console.log(
        `  growth after the first ${EVERY} minutes: ${((last / from - 1) * 100).toFixed(1)} %, ${(from / 1024).toFixed(0)} to ${(last / 1024).toFixed(0)} MiB;` +
          ` trend ${(slopePerHour(warm) / 1024).toFixed(1)} MiB an hour`,
      );
    }
  } finally {
    await run.stop();
    await service.close();
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
