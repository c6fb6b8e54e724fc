// Actions as a person feels them, in the real program's WebKitGTK window driven through WebKitWebDriver, over
// seeded records of a working year: 3 events an item, every 25th item shared with this person (open to take),
// one item of 1,000 replies. For each size:
//   - Done on a queue card, Take it on the item page, a reply and a search keystroke: the main thread's work
//     from the action until its frame is drawn, and the time to that frame; then the longest gap between frames
//     in the seconds after it (its save included) and how many gaps passed 50 ms;
//   - key-to-handler latency while typing into the reply box and the Box, keys sent one at a time through the
//     window's own input path;
//   - the start to the queue on screen beside the bare window's text, alternating pair by pair (screen sampler).
// Then a soak: one new item a second from the local service, the program's own (anonymous) memory per new item
// after warm-up. Every figure is printed with the machine's load.
// Run inside a throw-away desktop (make bench does):
//   scripts/desktop-session npx tsx bench/window.ts
// SIZES=1000,10000,50000,100000 (items; 0 leaves the sizes out), RUNS=<n> per action (7), START_RUNS=<n> start
// pairs (3; 0 leaves them out), SETTLE_MS=<n> frames watched after an action (3000), KEYS=<n> keys typed (30),
// SOAK_SECONDS=<n> (300; 0 leaves it out), SOAK_WARM_SECONDS=<n> (60), PROGRAM=<another build>.
// The main thread's work is what the page sees: a chain of zero-delay messages runs from the action to its
// frame, and every hop longer than 3 ms was the thread doing something else (the action, its rendering, a save's
// serialising). The same chain over an idle frame is printed as the baseline.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, readdirSync, readlinkSync, realpathSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { Socket } from "node:net";
import { loadavg } from "node:os";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = resolve(HERE, "..");
(globalThis as { __dirname?: string }).__dirname = resolve(HERE, "../e2e/desktop");
const { Driver, waitFor } = await import("../e2e/desktop/harness");
const { treeMemoryKib } = await import("./soak");

const num = (name: string, fallback: number) => Number(process.env[name] ?? fallback);
const SIZES = (process.env.SIZES ?? "1000,10000,50000,100000")
  .split(",")
  .map(Number)
  .filter((n) => n > 0);
const RUNS = num("RUNS", 7);
const START_RUNS = num("START_RUNS", 3);
const SETTLE_MS = num("SETTLE_MS", 3000);
const KEYS = num("KEYS", 30);
const SOAK_SECONDS = num("SOAK_SECONDS", 300);
const SOAK_WARM_SECONDS = num("SOAK_WARM_SECONDS", 60);
const PROGRAM = resolve(ROOT, process.env.PROGRAM ?? "build/orvanet");
const SAMPLER = resolve(ROOT, "build/bench/screen_sampler");
const BARE = resolve(ROOT, "build/bench/bare_webview");
const API = "http://localhost:8080";
const SESSION = {
  token: "t".repeat(40),
  companyId: "c_bench",
  personId: "p_me",
  expiresAt: "2999-01-01T00:00:00.000Z",
};
const NAMESPACE = `orvanet-workspace-v1:${JSON.stringify([API, SESSION.companyId, SESSION.personId])}`;

const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s.length % 2 ? s[(s.length - 1) / 2]! : (s[s.length / 2 - 1]! + s[s.length / 2]!) / 2;
};
const quantile = (xs: number[], q: number) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)]!;
};
const span = (xs: number[], digits = 0) =>
  xs.length ? `${Math.min(...xs).toFixed(digits)}-${Math.max(...xs).toFixed(digits)}` : "none";
const load = () => loadavg()[0]!;
const loadNote = (xs: number[]) => `load ${median(xs).toFixed(2)} (${span(xs, 2)})`;

// Runs in the page: builds the record there, so only its size crosses back.
const RECORD_SOURCE = `
  const [companyId, me, itemCount, apiOrigin] = arguments;
  const people = Array.from({ length: 50 }, (_, i) => ({
    id: i === 0 ? me : "p_" + i, companyId, name: "Person " + i, email: "p" + i + "@example.com",
    role: null, isAdmin: i === 0, deactivatedAt: null, joinedAt: "2024-01-01T00:00:00.000Z" }));
  const areas = Array.from({ length: 120 }, (_, i) => ({
    id: "a_" + i, companyId, name: "Subject " + i, aliases: [], ownerId: people[i % 50].id,
    ownerIds: [people[i % 50].id], fallbackId: null, archivedAt: null }));
  const stamp = (n) => new Date(Date.UTC(2026, 0, 1) + n * 60000).toISOString();
  const id = (prefix, i) => prefix + i.toString(32).toUpperCase().padStart(26, "0");
  const items = Array.from({ length: itemCount }, (_, i) => {
    const shared = i % 25 === 0;
    const mine = !shared && i % 3 !== 0;
    const open = shared || i === 1 || i % 10 < 3;
    return {
      id: id("i_", i), companyId, type: "request",
      body: "Request number " + i + ": the projector in meeting room " + (i % 40) + " needs a look before Friday",
      senderId: mine || shared ? people[(i % 49) + 1].id : me,
      ownerId: shared ? null : mine ? me : people[(i % 49) + 1].id,
      eligibleOwnerIds: shared ? [me, people[(i % 49) + 1].id] : [], claimedAt: null,
      areaId: areas[i % 120].id, fallbackOwnerId: null, state: open ? "open" : "done",
      dueAt: stamp(i + 20000), dueIsInferred: true, urgent: i % 50 === 7, deliverAt: null, deliveredAt: stamp(i),
      closedAt: open ? null : stamp(i + 10), outcome: null, snoozedUntil: null, hasSnoozed: false,
      hasReopened: false, routingId: null, watcherIds: [], createdAt: stamp(i), updatedAt: stamp(i + 5),
      version: i + 1 };
  });
  // Three events an item: the item's creation and two replies, but item 1 holds 1,000 replies of the total.
  const events = [];
  let e = 0;
  const push = (item, kind, n) => events.push({ id: id("e_", e++), itemId: item.id, actorId: people[n % 50].id,
    kind, body: kind === "reply" ? "Thanks, I will check it this afternoon (" + n + ")" : null, data: {},
    createdAt: stamp(n) });
  for (let i = 0; i < itemCount; i++) push(items[i], "created", i);
  for (let r = 0; r < 1000 && r < 2 * itemCount; r++) push(items[Math.min(1, itemCount - 1)], "reply", r);
  for (let i = 0; events.length < 3 * itemCount; i = (i + 1) % itemCount) if (i !== 1) push(items[i], "reply", i + 3);
  const record = { version: 1, apiOrigin, savedAt: new Date().toISOString(), meId: me, companyName: "Bench",
    seenFirstRun: true, timezone: "Europe/Stockholm", cursor: itemCount, people, areas, items, events,
    pending: [], routingLearning: [] };
  return record;
`;

// Installed once per page: measures one action from its start to its frame, then watches the frames after it.
const PROBE_SOURCE = `
  window.__bench = {
    frame() { return new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel();
      c.port1.onmessage = () => r(performance.now()); c.port2.postMessage(0); })); },
    // act: a function that starts the action; answers work, to-frame and the frame gaps after.
    async measure(act, settleMs) {
      await this.frame();
      const channel = new MessageChannel();
      let last = performance.now(), from = last, work = 0, on = true;
      channel.port1.onmessage = () => {
        const now = performance.now();
        if (now - last > 3) work += now - Math.max(last, from);
        last = now;
        if (on) channel.port2.postMessage(0);
      };
      channel.port2.postMessage(0);
      await new Promise((r) => setTimeout(r, 20));
      from = performance.now();
      work = 0;
      act();
      const frame = await this.frame();
      on = false;
      const out = { work, toFrame: frame - from };
      const gaps = [];
      let before = performance.now();
      const end = before + settleMs;
      while (performance.now() < end) {
        const t = await new Promise((r) => requestAnimationFrame(r));
        gaps.push(t - before);
        before = t;
      }
      out.maxGap = Math.max(0, ...gaps);
      out.over50 = gaps.filter((g) => g > 50).length;
      return out;
    },
  };
`;

interface Measure {
  work: number;
  toFrame: number;
  maxGap: number;
  over50: number;
}

/** A service that answers the client's probe and leaves everything else for later: the record stays as seeded. */
async function quietService(): Promise<() => Promise<void>> {
  const sockets = new Set<Socket>();
  const server: Server = createServer((req, res) => {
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
    json(503, { error: "Busy." });
  });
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

type Driver = Awaited<ReturnType<typeof Driver.launch>>;

async function launch(): Promise<Driver> {
  const d = await Driver.launch([], { ORVANET_PERF: undefined });
  await waitFor(
    () => d.run<boolean>(`return typeof window.__ORVANET_IPC__ === "object" && document.readyState === "complete";`),
    60_000,
  );
  return d;
}

async function seed(items: number): Promise<number> {
  const d = await launch();
  try {
    const bytes = await d.run<number | { __error: string }>(
      `const text = JSON.stringify((function () { ${RECORD_SOURCE} }).apply(null, arguments[0]));
       await window.__ORVANET_IPC__.invoke("secure_store_write", { namespace: arguments[1], value: text });
       await window.__ORVANET_IPC__.invoke("secure_session_write", { namespace: arguments[2], value: arguments[3] });
       return new TextEncoder().encode(text).length;`,
      [SESSION.companyId, SESSION.personId, items, API],
      NAMESPACE,
      API,
      JSON.stringify(SESSION),
    );
    if (typeof bytes !== "number") throw new Error(`seeding failed: ${bytes.__error}`);
    return bytes;
  } finally {
    await d.quit();
  }
}

async function clear(): Promise<void> {
  const d = await launch();
  try {
    await d.run(`await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace: arguments[0] });`, API);
  } finally {
    await d.quit();
  }
}

const QUEUE_SHOWN = `return document.querySelector(".queue-card") !== null;`;

// The page-side steps of each action; each answers whether it could start (a card or button to act on).
const CARD_WITH = (label: string) =>
  `[...document.querySelectorAll(".queue-card")].find((c) => [...c.querySelectorAll("button")].some((b) => b.textContent.trim() === ${JSON.stringify(label)}))`;
const BUTTON_IN = (scope: string, label: string) =>
  `[...${scope}.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;

// `find` runs in the page and answers what to click (or null); it may read `run`, the run's number.
async function measure(d: Driver, find: string, run = 0): Promise<Measure | null> {
  const out = await d.run<Measure | null | { __error: string }>(
    `const run = arguments[1];
     const target = (() => { ${find} })();
     if (!target) return null;
     return await window.__bench.measure(() => target.click(), arguments[0]);`,
    SETTLE_MS,
    run,
  );
  if (out && "__error" in out) throw new Error(out.__error);
  return out;
}

async function toQueue(d: Driver): Promise<void> {
  // The sidebar's queue place closes the item page.
  await d.run(
    `const tab = [...document.querySelectorAll("nav button, nav a")].find((b) => /queue/i.test(b.textContent));
     tab?.click();`,
  );
  await waitFor(() => d.run<boolean>(QUEUE_SHOWN), 20_000);
}

interface SizeFigures {
  items: number;
  mib: number;
  idle: Measure[];
  done: Measure[];
  take: Measure[];
  reply: Measure[];
  search: Measure[];
  replyKeys: number[];
  boxKeys: number[];
  loads: number[];
}

async function actions(items: number, mib: number): Promise<SizeFigures> {
  const f: SizeFigures = {
    items,
    mib,
    idle: [],
    done: [],
    take: [],
    reply: [],
    search: [],
    replyKeys: [],
    boxKeys: [],
    loads: [load()],
  };
  const d = await launch();
  try {
    await waitFor(() => d.run<boolean>(QUEUE_SHOWN), 120_000);
    await new Promise((r) => setTimeout(r, 2000));
    await d.run(PROBE_SOURCE);
    const keep = (list: Measure[], m: Measure | null) => m && list.push(m);
    for (let r = 0; r < RUNS; r++) {
      keep(f.idle, await measure(d, `return { click() {} };`));
      keep(f.done, await measure(d, `const card = ${CARD_WITH("Done")}; return card && ${BUTTON_IN("card", "Done")};`));
      f.loads.push(load());
      // Take it on the page of a shared item (its card offers to claim it), then a reply on it.
      const opened = await d.run<boolean>(
        `const card = ${CARD_WITH("Claim")}; if (!card) return false; card.querySelector(".queue-card__main").click(); return true;`,
      );
      if (opened) {
        await waitFor(() => d.run<boolean>(`return document.querySelector(".conv-page") !== null;`));
        keep(f.take, await measure(d, `return ${BUTTON_IN('document.querySelector(".conv-actions")', "Take it")};`));
        await d.run(
          `const area = document.querySelector(".conv-composer textarea");
           Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(area, "On my way (" + arguments[0] + ")");
           area.dispatchEvent(new Event("input", { bubbles: true }));
           await window.__bench.frame();`,
          r,
        );
        keep(f.reply, await measure(d, `return ${BUTTON_IN('document.querySelector(".conv-composer")', "Send")};`));
        if (r === 0) f.replyKeys = await typing(d, ".conv-composer textarea");
        await toQueue(d);
      }
      // One keystroke more in the search field, which holds a word and gains a letter each run.
      keep(
        f.search,
        await measure(
          d,
          `const input = document.querySelector(".frame-search input");
           if (!input) return null;
           const text = "projector room " + "needs a look".slice(0, 1 + (run % 12));
           return { click() {
             Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, text);
             input.dispatchEvent(new Event("input", { bubbles: true }));
           } };`,
          r,
        ),
      );
      await d.run(
        `const input = document.querySelector(".frame-search input");
         if (input) { Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, "");
           input.dispatchEvent(new Event("input", { bubbles: true })); input.blur(); }`,
      );
      f.loads.push(load());
    }
    // The Box, opened with the desktop shortcut.
    try {
      execFileSync("xdotool", ["key", "ctrl+shift+space"]);
      await waitFor(() => d.run<boolean>(`return document.querySelector('[role="dialog"] textarea') !== null;`), 5000);
      f.boxKeys = await typing(d, '[role="dialog"] textarea');
    } catch {
      // No shortcut in this desktop: the Box's figure is left out.
    }
  } finally {
    await d.quit();
  }
  return f;
}

/** Key-to-handler latency in ms of KEYS keys typed one at a time into `selector`. */
async function typing(d: Driver, selector: string): Promise<number[]> {
  await d.run(
    `const el = document.querySelector(arguments[0]);
     window.__keys = [];
     el.addEventListener("keydown", () => window.__keys.push(performance.timeOrigin + performance.now()), { capture: true });
     el.focus();`,
    selector,
  );
  const element = await d.element(selector);
  const sent: number[] = [];
  const text = "the printer on the third floor needs toner and a new drum";
  for (let i = 0; i < KEYS; i++) {
    sent.push(performance.timeOrigin + performance.now());
    await d.keys(element, text[i % text.length]!);
  }
  await new Promise((r) => setTimeout(r, 500));
  const got = await d.run<number[]>(`return window.__keys;`);
  return sent.map((s, i) => (got[i] !== undefined ? got[i]! - s : NaN)).filter((x) => !Number.isNaN(x));
}

interface StartSample {
  text: number;
  screen: number;
  load: number;
}

function sample(command: string[]): Promise<StartSample> {
  const l = load();
  return new Promise((done, fail) => {
    const child = spawn(SAMPLER, ["--timeout", "30000", "--settle", "1500", "--", ...command], {
      env: { ...process.env, ORVANET_PERF: undefined },
      stdio: ["ignore", "pipe", "ignore"],
    });
    let out = "";
    child.stdout.on("data", (b: Buffer) => (out += b.toString()));
    child.on("error", fail);
    child.on("close", () => {
      const get = (name: string) => Number(new RegExp(`^${name}=(-?[0-9]+)$`, "m").exec(out)?.[1] ?? -1);
      done({ text: get("text_ms"), screen: get("screen_ms"), load: l });
    });
  });
}

async function starts(): Promise<{ bare: StartSample[]; app: StartSample[] } | null> {
  if (START_RUNS <= 0 || !existsSync(SAMPLER) || !existsSync(BARE)) return null;
  const out = { bare: [] as StartSample[], app: [] as StartSample[] };
  for (let i = 0; i < START_RUNS; i++) {
    out.bare.push(await sample([BARE, "--stay"]));
    out.app.push(await sample([PROGRAM]));
  }
  return out;
}

function printSize(f: SizeFigures, start: Awaited<ReturnType<typeof starts>>): void {
  console.log(
    `${f.items.toLocaleString("en")} items, ${(f.items * 3).toLocaleString("en")} events (${f.mib.toFixed(1)} MiB of record text); ${loadNote(f.loads)}`,
  );
  console.log(
    `  ${"medians of runs, ms".padEnd(26)} ${"work".padStart(8)} ${"to frame".padStart(9)} ${"max gap after".padStart(14)} ${"gaps > 50".padStart(10)}   goals: work <= 16, frame <= 33, gap <= 50`,
  );
  for (const [name, list] of [
    ["idle frame (baseline)", f.idle],
    ["Done on a queue card", f.done],
    ["Take it on the item page", f.take],
    ["a reply", f.reply],
    ["a search keystroke", f.search],
  ] as const) {
    if (list.length === 0) {
      console.log(`  ${name.padEnd(26)} (nothing to act on)`);
      continue;
    }
    console.log(
      `  ${name.padEnd(26)} ${median(list.map((m) => m.work))
        .toFixed(1)
        .padStart(8)} ${median(list.map((m) => m.toFrame))
        .toFixed(1)
        .padStart(9)} ${median(list.map((m) => m.maxGap))
        .toFixed(0)
        .padStart(14)} ${median(list.map((m) => m.over50))
        .toFixed(0)
        .padStart(10)}   (${list.length} runs; work ${span(
        list.map((m) => m.work),
        1,
      )}, gap ${span(list.map((m) => m.maxGap))})`,
    );
  }
  for (const [name, keys] of [
    ["typing into the reply box", f.replyKeys],
    ["typing into the Box", f.boxKeys],
  ] as const) {
    if (keys.length === 0) console.log(`  ${name}: not measured`);
    else
      console.log(
        `  ${name}: key to handler, median ${median(keys).toFixed(1)} ms, 90th percentile ${quantile(keys, 0.9).toFixed(1)} ms, longest ${Math.max(...keys).toFixed(0)} ms (${keys.length} keys; goal p90 <= 33)`,
      );
  }
  if (start) {
    const text = start.bare.map((s) => s.text).filter((x) => x >= 0);
    const queue = start.app.map((s) => s.screen).filter((x) => x >= 0);
    console.log(
      `  start to the queue on screen ${median(queue).toFixed(0)} ms (${span(queue)}), bare window's text ${median(text).toFixed(0)} ms (${span(text)}),` +
        ` ratio ${(median(queue) / median(text)).toFixed(2)}; ${start.app.length} alternating pairs, ${loadNote([...start.bare, ...start.app].map((s) => s.load))}`,
    );
  }
}

/** The running program's process (WebDriver starts it through a wrapper). */
function programPid(): number {
  const program = realpathSync(PROGRAM);
  for (const entry of readdirSync("/proc")) {
    try {
      if (readlinkSync(`/proc/${entry}/exe`) === program) return Number(entry);
    } catch {
      // another user's process, or one that just ended
    }
  }
  return 0;
}

/** The program signed in to the local service while one new item a second lands in this person's queue. */
async function soak(): Promise<void> {
  const { startService } = await import("../e2e/service/server");
  const { TEAM, clientId } = await import("../e2e/service/testkit");
  const { seedSignIn } = await import("../e2e/desktop/harness");
  const service = await startService({ port: 8080, host: "127.0.0.1" });
  const team = service.seed(TEAM);
  const ada = team.people.find((p) => p.email === "ada@acme.test")!;
  const bo = team.people.find((p) => p.email === "bo@acme.test")!;
  const d = await Driver.launch([], { ORVANET_PERF: undefined });
  const loads: number[] = [];
  try {
    await seedSignIn(d, { api: API, companyId: team.companyId, person: { id: ada.id, token: ada.token } });
    const pid = programPid();
    let sent = 0;
    const send = async () => {
      const res = await fetch(`${API}/items`, {
        method: "POST",
        headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
        body: JSON.stringify({
          id: clientId("i"),
          body: `Soak request ${sent + 1}`,
          urgent: false,
          clarifyingAreaId: null,
        }),
      }).catch(() => null);
      if (res?.ok) sent++;
    };
    // The least of several readings a second apart: one reading lands anywhere between two collections.
    const reading = async () => {
      let least = Infinity;
      for (let i = 0; i < 10; i++) {
        least = Math.min(least, pid ? treeMemoryKib(pid).anon : NaN);
        await send();
        await new Promise((r) => setTimeout(r, 1000));
      }
      loads.push(load());
      return { kib: least, sent };
    };
    const started = Date.now();
    while (Date.now() - started < SOAK_WARM_SECONDS * 1000) {
      await send();
      await new Promise((r) => setTimeout(r, 1000));
    }
    const warm = await reading();
    while (Date.now() - started < SOAK_SECONDS * 1000) {
      await send();
      await new Promise((r) => setTimeout(r, 1000));
    }
    const end = await reading();
    const items = end.sent - warm.sent;
    console.log(
      `soak, one new item a second for ${SOAK_SECONDS} s (after ${SOAK_WARM_SECONDS} s of warm-up): the program's own memory ` +
        `${(warm.kib / 1024).toFixed(1)} to ${(end.kib / 1024).toFixed(1)} MiB over ${items} new items, ` +
        `${(((end.kib - warm.kib) * 1.024) / Math.max(1, items)).toFixed(2)} KB per item (goal <= 3); ${loadNote(loads)}`,
    );
  } finally {
    await d.quit();
    await service.close();
  }
}

async function main(): Promise<void> {
  console.log(`actions in the real window, program ${PROGRAM}; ${RUNS} runs per action, sizes ${SIZES.join(", ")}`);
  for (const items of SIZES) {
    const stop = await quietService();
    try {
      const bytes = await seed(items);
      const start = await starts();
      const figures = await actions(items, bytes / 1048576);
      printSize(figures, start);
    } finally {
      await clear().catch(() => {});
      await stop();
    }
  }
  if (SOAK_SECONDS > 0) await soak();
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
