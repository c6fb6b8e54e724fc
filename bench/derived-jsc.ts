// The page-thread work of a save, a search keystroke and the frame's derived views, in JavaScriptCore, the engine
// of the desktop window (WebKitGTK), run without a window through its GObject binding: the client's own code,
// with no DOM and no rendering. Over seeded records of 1k to 100k items with three events each, medians of
// several changes, each measured right after the change that causes it (Done on an item and its save, a reply
// arriving and the views it changes, a keystroke into a reply box and its draft's save, a search keystroke).
// With --before REV the same figures of that revision's web client run alternately, size by size.
// Run: npx tsx bench/derived-jsc.ts [--before REV] [--sizes 1000,10000,100000] [--reps 7]
// Needs python3-gi and gir1.2-javascriptcoregtk-4.1.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";

const HERE = fileURLToPath(new URL(".", import.meta.url));
const ROOT = resolve(HERE, "..");

function option(name: string): string | undefined {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : undefined;
}

const sizes = (option("--sizes") ?? "1000,10000,100000").split(",").map(Number);
const reps = Number(option("--reps") ?? "7");
const before = option("--before");
const work = mkdtempSync(join(tmpdir(), "derived-jsc-"));

// A page-less stand-in for what the client's modules touch while they load.
const PRELUDE = `var window = globalThis; var self = globalThis;
var navigator = { language: "en", languages: ["en"], userAgent: "jsc" };
var localStorage = { getItem() { return null; }, setItem() {}, removeItem() {} };
var document = { documentElement: { lang: "en", dataset: {}, style: {} }, addEventListener() {}, removeEventListener() {},
  querySelector() { return null; }, querySelectorAll() { return []; }, createElement() { return { style: {}, setAttribute() {}, appendChild() {} }; },
  head: { appendChild() {} }, body: null };
globalThis.addEventListener = function () {}; globalThis.removeEventListener = function () {};
globalThis.dispatchEvent = function () { return true; };
var setTimeout = function (f) { return 0; }; var clearTimeout = function () {};
var queueMicrotask = function (f) { Promise.resolve().then(f); };
var TextEncoder = class { encode(s) { const b = unescape(encodeURIComponent(s)); const u = new Uint8Array(b.length);
  for (let i = 0; i < b.length; i++) u[i] = b.charCodeAt(i); return u; } };
var TextDecoder = class { decode(u) { let b = ""; for (const c of u || []) b += String.fromCharCode(c);
  return decodeURIComponent(escape(b)); } };
var console = { log() {}, warn() {}, error() {}, info() {}, debug() {} };`;

async function bundle(name: string, src: string): Promise<string> {
  const entry = join(work, `${name}.ts`);
  writeFileSync(entry, readFileSync(join(HERE, "derived-jsc/entry.ts"), "utf8").replaceAll('"SRC/', `"${src}/`));
  const out = join(work, `${name}.js`);
  await build({
    entryPoints: [entry],
    bundle: true,
    format: "iife",
    globalName: "DerivedBench",
    platform: "browser",
    target: "es2022",
    outfile: out,
    banner: { js: PRELUDE },
    define: { "process.env.NODE_ENV": '"production"', "import.meta.env.DEV": "false" },
    nodePaths: [join(ROOT, "node_modules")],
    logLevel: "error",
    jsx: "automatic",
  });
  return out;
}

function run(bundled: string, n: number): Record<string, number> {
  const text = execFileSync("/usr/bin/python3", [join(HERE, "derived-jsc/run.py"), bundled, String(n), String(reps)], {
    encoding: "utf8",
    maxBuffer: 1 << 20,
  });
  return JSON.parse(text) as Record<string, number>;
}

const trees: [string, string][] = [["now", await bundle("now", join(ROOT, "web/src"))]];
if (before) {
  const old = join(work, "before");
  execFileSync("bash", [
    "-c",
    `mkdir -p '${old}' && git -C '${ROOT}' archive '${before}' web/src | tar -x -C '${old}'`,
  ]);
  trees.unshift(["before", await bundle("before", join(old, "web/src"))]);
}

const load = () =>
  loadavg()
    .map((x) => x.toFixed(1))
    .join(" ");
console.log(`JavaScriptCore (no window), medians of ${reps} changes, ms; load ${load()}`);
console.log("items    tree     Done+save  reply views  reply save  draft save  search key");
for (const n of sizes) {
  for (const [name, bundled] of trees) {
    const f = run(bundled, n);
    const cell = (x: number | undefined) => String(x ?? "-").padStart(10);
    console.log(
      `${String(n).padEnd(8)} ${name.padEnd(8)} ${cell(f.done)} ${cell(f.views)}  ${cell(f.reply)}  ${cell(f.draft)}  ${cell(f.keystroke)}   (load ${load()})`,
    );
  }
}
rmSync(work, { recursive: true, force: true });
