// Cold start and idle memory as a person meets them, against a bare WebKitGTK window, in alternating series: the
// screen sampler starts each program, reads its window's pixels as they are drawn and times the bare window's text,
// Orvanet's boot mark and Orvanet's first screen (the sign-in screen; the queue over a record of 10,000 items and
// 50,000 events, seeded through the program's own store commands, with the service up and with a service that
// accepts connections and never answers, the two taking turns pair by pair). Beside each figure: the ratio of
// medians, the series' spread (lowest and highest), the machine's load, and the medians of the boot phases the
// program prints.
// Run inside a throw-away desktop (make bench does):
//   scripts/desktop-session npx tsx bench/cold-start.ts
// RUNS=<n> per series (9); PROGRAM=<another build> to time; PERF=0 runs it without ORVANET_PERF (for a build that
// quits before its screen is painted); SERIES=signin,signin-silent,queue,silent,memory,painting picks series
// (painting: the sign-in screen and the queue painted both ways, on the CPU and as WebKit chooses, taking turns).
import { spawn } from "node:child_process";
import { createServer as createHttpServer, type Server } from "node:http";
import { createServer as createNetServer, type Socket } from "node:net";
import { loadavg } from "node:os";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";

const ROOT = resolve(fileURLToPath(new URL(".", import.meta.url)), "..");
const SAMPLER = resolve(ROOT, "build/bench/screen_sampler");
const BARE = resolve(ROOT, "build/bench/bare_webview");
const PROGRAM = resolve(ROOT, process.env.PROGRAM ?? "build/orvanet");
const RUNS = Number(process.env.RUNS ?? 9);
const PERF = process.env.PERF !== "0";
const SERIES = new Set((process.env.SERIES ?? "signin,signin-silent,queue,silent,memory,painting").split(","));

interface Sample {
  text: number;
  bar: number;
  mark: number;
  screen: number;
  pss: number;
  load: number;
  phases: Record<string, number>;
  /** How the program chose to paint, and what asking the machine's GL cost (none when a setting decided). */
  painting: { how: string; renderer: string; asked: number; waited: number; started: number } | null;
}

function sample(command: string[], env: NodeJS.ProcessEnv, pssAfterMs?: number): Promise<Sample> {
  const load = loadavg()[0]!;
  const args = [
    "--timeout",
    "20000",
    "--settle",
    "1200",
    ...(pssAfterMs !== undefined ? ["--pss-after", String(pssAfterMs)] : []),
    "--",
    ...command,
  ];
  return new Promise((done, fail) => {
    const child = spawn(SAMPLER, args, { env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"] });
    let out = "";
    let err = "";
    child.stdout.on("data", (d: Buffer) => (out += d.toString()));
    child.stderr.on("data", (d: Buffer) => (err += d.toString()));
    child.on("error", fail);
    child.on("close", () => {
      const num = (name: string) => Number(new RegExp(`^${name}=(-?[0-9]+)$`, "m").exec(out)?.[1] ?? -1);
      const phases: Record<string, number> = {};
      for (const m of err.matchAll(/^boot (.+): ([0-9]+) ms$/gm)) phases[m[1]!] ??= Number(m[2]);
      const p =
        /^painting: (.+) for the renderer "(.*)"; asked in ([0-9]+) ms, of which the window waited ([0-9]+) ms \(starting the question took ([0-9.]+) ms\)$/m.exec(
          err,
        );
      const painting = p
        ? { how: p[1]!, renderer: p[2]!, asked: Number(p[3]), waited: Number(p[4]), started: Number(p[5]) }
        : null;
      done({
        text: num("text_ms"),
        bar: num("bar_ms"),
        mark: num("mark_ms"),
        screen: num("screen_ms"),
        pss: num("pss_kib"),
        load,
        phases,
        painting,
      });
    });
  });
}

const bare = (pss?: number) => sample([BARE, "--stay"], {}, pss);
const orvanet = (pss?: number, painting?: "cpu" | "gpu") =>
  sample(
    [PROGRAM],
    {
      ...(PERF && pss === undefined ? { ORVANET_PERF: "1" } : { ORVANET_PERF: undefined }),
      ORVANET_PAINTING: painting,
    },
    pss,
  );

const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s.length % 2 ? s[(s.length - 1) / 2]! : (s[s.length / 2 - 1]! + s[s.length / 2]!) / 2;
};
const valid = (xs: number[]) => xs.filter((x) => x >= 0);
const spread = (xs: number[]) => (xs.length ? `${Math.min(...xs)}-${Math.max(...xs)}` : "none");

function figure(title: string, xs: number[], base: number[], goal: number | null, unit = "ms"): void {
  const v = valid(xs);
  const b = valid(base);
  const ratio = median(v) / median(b);
  const missed = xs.length - v.length;
  console.log(
    `  ${title.padEnd(44)} ${median(v).toFixed(0).padStart(6)} ${unit} (${spread(v)})  bare ${median(b).toFixed(0)} (${spread(b)})` +
      `  ratio ${ratio.toFixed(2)}${goal !== null ? ` (goal <= ${goal})` : ""}${missed ? `  [${missed} runs never showed it]` : ""}`,
  );
}

function loadLine(rows: Sample[]): string {
  const l = rows.map((r) => r.load);
  return `load average during the series: ${median(l).toFixed(2)} (${Math.min(...l).toFixed(2)}-${Math.max(...l).toFixed(2)})`;
}

/** What the program chose and what asking the machine's GL cost it (the goal: under 10 ms). */
function paintingLine(rows: Sample[]): string {
  const asked = rows.map((r) => r.painting).filter((p): p is NonNullable<Sample["painting"]> => p !== null);
  if (asked.length === 0) return "painting: decided by ORVANET_PAINTING, nothing asked";
  const ms = (xs: number[], digits = 0) =>
    `${median(xs).toFixed(digits)} (${Math.min(...xs).toFixed(digits)}-${Math.max(...xs).toFixed(digits)})`;
  const ways = [...new Set(asked.map((p) => `${p.how} for "${p.renderer}"`))].join("; ");
  return (
    `painting: ${ways}; the GL question took ${ms(asked.map((p) => p.asked))} ms beside the start, the window waited ` +
    `${ms(asked.map((p) => p.waited))} ms for it and starting it cost ${ms(
      asked.map((p) => p.started),
      2,
    )} ms (goal < 10 ms)`
  );
}

function phaseLine(rows: Sample[]): string {
  const names = [...new Set(rows.flatMap((r) => Object.keys(r.phases)))];
  return names
    .map((n) => `${n} ${median(rows.map((r) => r.phases[n]).filter((x): x is number => x !== undefined)).toFixed(0)}`)
    .join(", ");
}

async function series(
  runs: number,
  one: () => Promise<Sample>,
  pssAfter?: number,
): Promise<{ bare: Sample[]; app: Sample[] }> {
  const out = { bare: [] as Sample[], app: [] as Sample[] };
  for (let i = 0; i < runs; i++) {
    out.bare.push(await bare(pssAfter));
    out.app.push(await one());
  }
  return out;
}

/** The bare window, Orvanet painting on the CPU and Orvanet painting as WebKit chooses, taking turns. */
async function paintedBothWays(runs: number): Promise<{ bare: Sample[]; cpu: Sample[]; gpu: Sample[] }> {
  const out = { bare: [] as Sample[], cpu: [] as Sample[], gpu: [] as Sample[] };
  for (let i = 0; i < runs; i++) {
    out.bare.push(await bare());
    out.cpu.push(await orvanet(undefined, "cpu"));
    out.gpu.push(await orvanet(undefined, "gpu"));
  }
  return out;
}

function paintedFigures(rows: { bare: Sample[]; cpu: Sample[]; gpu: Sample[] }, screen: string): void {
  const text = rows.bare.map((r) => r.text);
  for (const [way, list] of [
    ["on the CPU", rows.cpu],
    ["as WebKit chooses", rows.gpu],
  ] as const) {
    figure(
      `boot mark, whole, ${way}`,
      list.map((r) => r.mark),
      text,
      null,
    );
    figure(
      `${screen}, ${way}`,
      list.map((r) => r.screen),
      text,
      null,
    );
  }
}

/** The service as the bench needs it: answering its probe and refusing the rest for now, or never answering. */
async function service(mode: "up" | "silent"): Promise<() => Promise<void>> {
  let server: Server | ReturnType<typeof createNetServer>;
  const sockets = new Set<Socket>();
  if (mode === "up") {
    server = createHttpServer((req, res) => {
      const json = (status: number, body: unknown) => {
        res.writeHead(status, { "content-type": "application/json", "access-control-allow-origin": "*" });
        res.end(JSON.stringify(body));
      };
      if (req.method === "OPTIONS") {
        res.writeHead(204, {
          "access-control-allow-origin": "*",
          "access-control-allow-headers": "*",
          "access-control-allow-methods": "*",
        });
        return res.end();
      }
      if (req.url === "/health") return json(200, { ok: true });
      if (req.url === "/capabilities") return json(200, {});
      if (req.url?.startsWith("/auth/providers")) return json(200, { oauth: [], magicLink: true });
      // Everything else waits for later: the engine retries, the record stays as seeded.
      json(503, { error: "Busy." });
    });
  } else {
    server = createNetServer((socket) => {
      sockets.add(socket);
      socket.on("error", () => {});
      socket.on("close", () => sockets.delete(socket));
    });
  }
  server.on("connection", (s: Socket) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  await new Promise<void>((r) => server.listen(8080, "127.0.0.1", r));
  return () =>
    new Promise<void>((r) => {
      for (const s of sockets) s.destroy();
      server.close(() => r());
    });
}

function seed(mode: "seed" | "clear"): Promise<void> {
  return new Promise((done, fail) => {
    const child = spawn("npx", ["tsx", "bench/cold-start-seed.ts", mode], {
      cwd: ROOT,
      stdio: ["ignore", "ignore", "inherit"],
    });
    child.on("close", (code) => (code === 0 ? done() : fail(new Error(`seeding (${mode}) failed`))));
  });
}

async function main(): Promise<void> {
  console.log(
    `cold start on screen, ${RUNS} alternating runs per series, medians (lowest-highest), ms from launch; program ${PROGRAM}` +
      `${PERF ? " with ORVANET_PERF=1" : " without ORVANET_PERF"}`,
  );
  // One start of each, uncounted: the first start in a fresh home builds caches neither keeps afterwards.
  await bare();
  await orvanet();
  if (SERIES.has("signin")) {
    const stop = await service("up");
    const s = await series(RUNS, () => orvanet());
    await stop();
    const text = s.bare.map((r) => r.text);
    console.log(`signed out, service up; ${loadLine([...s.bare, ...s.app])}`);
    figure(
      "boot mark's bar",
      s.app.map((r) => r.bar),
      text,
      null,
    );
    figure(
      "boot mark, whole",
      s.app.map((r) => r.mark),
      text,
      1.1,
    );
    figure(
      "sign-in screen",
      s.app.map((r) => r.screen),
      text,
      1.35,
    );
    if (PERF) console.log(`  boot phases (medians): ${phaseLine(s.app)}`);
    if (PERF) console.log(`  ${paintingLine(s.app)}`);
  }
  if (SERIES.has("signin-silent")) {
    // Signed out, the sign-in screen waits for the probe, which gives up after its 2.5 s.
    const stop = await service("silent");
    const s = await series(Math.max(3, Math.ceil(RUNS / 3)), () => orvanet());
    await stop();
    console.log(`signed out, service never answering; ${loadLine([...s.bare, ...s.app])}`);
    figure(
      "sign-in screen (after the probe's 2.5 s)",
      s.app.map((r) => r.screen),
      s.bare.map((r) => r.text),
      null,
    );
  }
  if (SERIES.has("painting")) {
    const stop = await service("up");
    const rows = await paintedBothWays(Math.max(3, Math.ceil(RUNS / 2)));
    await stop();
    console.log(`signed out, painted both ways; ${loadLine([...rows.bare, ...rows.cpu, ...rows.gpu])}`);
    paintedFigures(rows, "sign-in screen");
  }
  const record = SERIES.has("queue") || SERIES.has("silent") || SERIES.has("memory") || SERIES.has("painting");
  if (record) await seed("seed");
  try {
    // The queue's medians per mode, so the never-answering series is put beside the one with the service up. The
    // two services take turns pair by pair (a bare window and the program under each), so that both series see
    // the same machine.
    const queueAt: Partial<Record<"up" | "silent", number[]>> = {};
    const modes = (["up", "silent"] as const).filter((m) => SERIES.has(m === "up" ? "queue" : "silent"));
    const runs: Record<"up" | "silent", { bare: Sample[]; app: Sample[] }> = {
      up: { bare: [], app: [] },
      silent: { bare: [], app: [] },
    };
    for (let i = 0; i < RUNS; i++) {
      for (const mode of modes) {
        const stop = await service(mode);
        const pair = await series(1, () => orvanet());
        await stop();
        runs[mode].bare.push(...pair.bare);
        runs[mode].app.push(...pair.app);
      }
    }
    for (const mode of modes) {
      const s = runs[mode];
      queueAt[mode] = s.app.map((r) => r.screen);
      const text = s.bare.map((r) => r.text);
      console.log(
        `signed in, 10,000 items / 50,000 events, service ${mode === "up" ? "up" : "never answering"}; ${loadLine([...s.bare, ...s.app])}`,
      );
      figure(
        "boot mark, whole",
        s.app.map((r) => r.mark),
        text,
        1.1,
      );
      figure(
        "queue",
        s.app.map((r) => r.screen),
        text,
        2.0,
      );
      if (PERF) console.log(`  boot phases (medians): ${phaseLine(s.app)}`);
      if (PERF) console.log(`  ${paintingLine(s.app)}`);
      if (mode === "silent" && queueAt.up) {
        const silent = valid(queueAt.silent!);
        const up = valid(queueAt.up);
        console.log(
          `  queue, never answering against service up: ${median(silent).toFixed(0)} against ${median(up).toFixed(0)} ms` +
            `  ratio ${(median(silent) / median(up)).toFixed(2)} (goal: as fast, ratio <= 1.0 within the series' spread ${spread(up)}; the two took turns pair by pair)`,
        );
      }
    }
    if (SERIES.has("painting")) {
      const stop = await service("up");
      const rows = await paintedBothWays(Math.max(3, Math.ceil(RUNS / 2)));
      await stop();
      console.log(
        `signed in, 10,000 items / 50,000 events, painted both ways; ${loadLine([...rows.bare, ...rows.cpu, ...rows.gpu])}`,
      );
      paintedFigures(rows, "queue");
    }
    if (SERIES.has("memory")) {
      const idle = 5000;
      const runs = Math.max(3, Math.ceil(RUNS / 3));
      const stop = await service("up");
      const full = await series(runs, () => orvanet(idle), idle);
      await seed("clear");
      const out = await series(runs, () => orvanet(idle), idle);
      await stop();
      console.log(
        `idle memory, PSS of the program and every process it started, ${idle / 1000} s after its screen settled, ${runs} alternating runs, MiB; ${loadLine([...full.bare, ...out.bare])}`,
      );
      const mib = (rows: Sample[]) => rows.map((r) => Math.round(r.pss / 1024));
      figure("signed out", mib(out.app), mib(out.bare), 1.25, "MiB");
      figure("signed in, 10,000 items", mib(full.app), mib(full.bare), 1.6, "MiB");
    }
  } finally {
    if (record) await seed("clear").catch(() => {});
  }
}

await main();
