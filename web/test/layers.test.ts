// Imports in web/src run one way: main → app → screens → ui → core → shell. copy/, styles/, build-config and
// packages are open to every layer. One screen area reaches another only through that area's index, and no
// module imports itself through others.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { describe, expect, it } from "vitest";

const SRC = resolve(__dirname, "../src");
const RANK: Record<string, number> = { main: 0, app: 1, screens: 2, ui: 3, core: 4, shell: 5 };
const OPEN = new Set(["copy", "styles", "build-config"]);
const IMPORT = /(?:^|[^\w.])(?:import|export)\s*(?:type\s+)?(?:[^"'`;]*?\sfrom\s*)?\(?\s*["']([^"']+)["']/g;

function files(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return files(path);
    return /\.tsx?$/.test(name) ? [path] : [];
  });
}

function target(from: string, spec: string): string | null {
  const base = resolve(dirname(from), spec);
  const tries = [base, `${base}.ts`, `${base}.tsx`, join(base, "index.ts"), join(base, "index.tsx")];
  return tries.find((path) => existsSync(path) && statSync(path).isFile()) ?? null;
}

/** The layer and, for screens, the area: "screens/talks/Talks.tsx" → ["screens", "talks"]. */
function place(file: string): { layer: string; area: string | null; rest: string } {
  const parts = relative(SRC, file).split(sep);
  const layer = parts[0]!.replace(/\.tsx?$/, "");
  return {
    layer,
    area: layer === "screens" ? (parts[1] ?? null) : null,
    rest: parts.slice(layer === "screens" ? 2 : 1).join("/"),
  };
}

/** Why an import breaks the layering, or null when it is allowed. */
function breach(from: string, to: string): string | null {
  const a = place(from);
  const b = place(to);
  if (OPEN.has(b.layer)) return null;
  if (OPEN.has(a.layer)) return `${a.layer} imports ${b.layer}`;
  const ra = RANK[a.layer];
  const rb = RANK[b.layer];
  if (ra === undefined) return `${a.layer} is not a layer`;
  if (rb === undefined) return `${b.layer} is not a layer`;
  if (rb < ra) return `${a.layer} imports ${b.layer}`;
  if (a.layer === "screens" && b.layer === "screens" && a.area !== b.area && !/^index\.tsx?$/.test(b.rest)) {
    return `screens/${a.area} reaches past the index of screens/${b.area}`;
  }
  return null;
}

function imports(file: string): { spec: string; to: string | null }[] {
  const text = readFileSync(file, "utf8");
  return [...text.matchAll(IMPORT)]
    .map((m) => m[1]!)
    .filter((spec) => spec.startsWith("."))
    .map((spec) => ({ spec, to: target(file, spec) }));
}

describe("import directions", () => {
  it("every relative import under web/src resolves and runs one way", () => {
    const found: string[] = [];
    let seen = 0;
    for (const file of files(SRC)) {
      for (const { spec, to } of imports(file)) {
        seen++;
        const from = relative(SRC, file);
        if (to === null) {
          if (!/\.css$/.test(spec)) found.push(`${from}: "${spec}" does not resolve`);
          continue;
        }
        const why = breach(file, to);
        if (why) found.push(`${from} → ${relative(SRC, to)}: ${why}`);
      }
    }
    expect(found).toEqual([]);
    // The reader found the imports at all.
    expect(seen).toBeGreaterThan(200);
  });

  it("no module imports itself through others", () => {
    const graph = new Map(files(SRC).map((file) => [file, imports(file).flatMap(({ to }) => (to ? [to] : []))]));
    const done = new Set<string>();
    const cycles: string[] = [];
    const visit = (file: string, path: string[]): void => {
      const at = path.indexOf(file);
      if (at >= 0) {
        cycles.push(
          path
            .slice(at)
            .concat(file)
            .map((p) => relative(SRC, p))
            .join(" → "),
        );
        return;
      }
      if (done.has(file)) return;
      for (const next of graph.get(file) ?? []) visit(next, [...path, file]);
      done.add(file);
    };
    for (const file of graph.keys()) visit(file, []);
    expect(cycles).toEqual([]);
  });

  it("the rule itself tells the allowed from the forbidden", () => {
    const f = (path: string) => join(SRC, path);
    const cases: [string, string, boolean][] = [
      ["main.tsx", "app/App.tsx", true],
      ["app/App.tsx", "screens/frame/index.ts", true],
      ["app/App.tsx", "core/state/index.ts", true],
      ["screens/talks/Talks.tsx", "ui/dialog-focus.ts", true],
      ["screens/talks/Talks.tsx", "screens/talks/trip.ts", true],
      ["screens/talks/Talks.tsx", "screens/frame/index.ts", true],
      ["ui/save-feedback.tsx", "copy/index.ts", true],
      ["core/sync/engine.ts", "shell/bridge.ts", true],
      ["core/state/store.ts", "build-config.ts", true],
      ["screens/talks/Talks.tsx", "app/App.tsx", false],
      ["screens/talks/Talks.tsx", "screens/frame/BootScreen.tsx", false],
      ["core/sync/socket.ts", "screens/talks/index.ts", false],
      ["core/state/store.ts", "ui/save-feedback.tsx", false],
      ["core/persist/index.ts", "app/boot-session.ts", false],
      ["shell/platform.ts", "core/api/index.ts", false],
      ["ui/dialog-focus.ts", "screens/frame/index.ts", false],
      ["app/App.tsx", "main.tsx", false],
      ["copy/index.ts", "core/state/index.ts", false],
    ];
    expect(cases.map(([a, b]) => [a, b, breach(f(a), f(b)) === null])).toEqual(cases);
  });
});
