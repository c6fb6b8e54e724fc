// Imports in web/src run one way: main → app → screens → ui → core → shell. copy/, styles/, build-config and
// packages are open to every layer. One screen area reaches another only through that area's index, and no
// module imports itself through others. Inside core the folders keep an order of their own (below), each folder
// importing only those under it.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { describe, expect, it } from "vitest";

const WEB = resolve(__dirname, "..");
const SRC = join(WEB, "src");
const SELF = (JSON.parse(readFileSync(join(WEB, "package.json"), "utf8")) as { name: string }).name;
const RANK: Record<string, number> = { main: 0, app: 1, screens: 2, ui: 3, core: 4, shell: 5 };
/** Core's folders, the lowest first; folders of one rank do not import each other. */
const CORE_RANK: Record<string, number> = {
  records: 0,
  journey: 0,
  state: 1,
  api: 2,
  persist: 3,
  session: 4,
  sync: 5,
  actions: 6,
  caches: 6,
};
const OPEN = new Set(["copy", "styles", "build-config"]);
const IMPORT = /(?:^|[^\w.])(?:import|export)\s*(?:type\s+)?(?:[^"'`;]*?\sfrom\s*)?\(?\s*(["'`])((?:(?!\1).)+)\1/g;

function files(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return files(path);
    return /\.tsx?$/.test(name) ? [path] : [];
  });
}

function target(base: string): string | null {
  const tries = [base, `${base}.ts`, `${base}.tsx`, join(base, "index.ts"), join(base, "index.tsx")];
  return tries.find((path) => existsSync(path) && statSync(path).isFile()) ?? null;
}

/** The layer and, for screens and core, the area: "screens/talks/Talks.tsx" → ["screens", "talks"]. */
function place(file: string): { layer: string; area: string | null; rest: string } {
  const parts = relative(SRC, file).split(sep);
  const layer = parts[0]!.replace(/\.tsx?$/, "");
  const inArea = layer === "screens" || layer === "core";
  return {
    layer,
    area: inArea ? (parts[1] ?? null) : null,
    rest: parts.slice(inArea ? 2 : 1).join("/"),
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
  if (a.layer === "core" && b.layer === "core" && a.area !== b.area) {
    const ca = CORE_RANK[a.area ?? ""];
    const cb = CORE_RANK[b.area ?? ""];
    if (ca === undefined) return `core/${a.area} is not a folder of core`;
    if (cb === undefined) return `core/${b.area} is not a folder of core`;
    if (cb >= ca) return `core/${a.area} imports core/${b.area}`;
  }
  return null;
}

interface Import {
  spec: string;
  /** The file it leads to; null when it leads nowhere, or is put together while running. */
  to: string | null;
  built: boolean;
}

/** The imports of this package in a module's text, written relative or through the package's own name. */
function imports(file: string, text = readFileSync(file, "utf8")): Import[] {
  return [...text.matchAll(IMPORT)].flatMap((m): Import[] => {
    const spec = m[2]!;
    const own = spec === SELF || spec.startsWith(`${SELF}/`);
    if (!spec.startsWith(".") && !own) return [];
    if (m[1] === "`" && spec.includes("${")) return [{ spec, to: null, built: true }];
    const base = own ? join(WEB, spec.slice(SELF.length)) : resolve(dirname(file), spec);
    return [{ spec, to: target(base), built: false }];
  });
}

/** What is wrong with one import of a module, or null. */
function fault(file: string, { spec, to, built }: Import): string | null {
  const from = relative(SRC, file);
  if (built) return `${from}: "${spec}" is put together while running`;
  if (to === null) return /\.css$/.test(spec) ? null : `${from}: "${spec}" does not resolve`;
  const why = breach(file, to);
  return why ? `${from} → ${relative(SRC, to)}: ${why}` : null;
}

describe("import directions", () => {
  it("every relative import under web/src resolves and runs one way", () => {
    const found: string[] = [];
    let seen = 0;
    for (const file of files(SRC)) {
      for (const one of imports(file)) {
        seen++;
        const why = fault(file, one);
        if (why) found.push(why);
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
      ["core/state/store.ts", "core/records/items.ts", true],
      ["core/persist/load.ts", "core/state/types.ts", true],
      ["core/session/vault.ts", "core/persist/secure-migration.ts", true],
      ["core/sync/push.ts", "core/api/index.ts", true],
      ["core/actions/item-actions.ts", "core/sync/index.ts", true],
      ["core/caches/preparations.ts", "core/session/vault.ts", true],
      ["core/records/notification-preferences.ts", "core/state/types.ts", false],
      ["core/api/signin.ts", "core/session/vault.ts", false],
      ["core/session/vault.ts", "core/caches/preparations.ts", false],
      ["core/persist/load.ts", "core/sync/index.ts", false],
      ["core/actions/item-actions.ts", "core/caches/presence.ts", false],
    ];
    expect(cases.map(([a, b]) => [a, b, breach(f(a), f(b)) === null])).toEqual(cases);
  });

  it("sees an import however it is written", () => {
    const from = join(SRC, "screens/talks/Talks.tsx");
    const cases: [string, string | null][] = [
      ['import { x } from "../frame";', null],
      ['import { x } from "../../app/App";', "screens/talks/Talks.tsx → app/App.tsx: screens imports app"],
      ["const part = () => import('../../app/App');", "screens/talks/Talks.tsx → app/App.tsx: screens imports app"],
      ["const part = () => import(`../frame`);", null],
      ["const part = () => import(`../../app/App`);", "screens/talks/Talks.tsx → app/App.tsx: screens imports app"],
      [
        "const part = (n: string) => import(`../${n}`);",
        'screens/talks/Talks.tsx: "../${n}" is put together while running',
      ],
      ['import { x } from "@orvanet/web/src/screens/frame";', null],
      ['import { x } from "@orvanet/web/src/app/App";', "screens/talks/Talks.tsx → app/App.tsx: screens imports app"],
      [
        'export type { X } from "@orvanet/web/src/nowhere";',
        'screens/talks/Talks.tsx: "@orvanet/web/src/nowhere" does not resolve',
      ],
      ['import { x } from "@orvanet/shared";', null],
    ];
    expect(cases.map(([text]) => [text, imports(from, text).map((one) => fault(from, one))[0] ?? null])).toEqual(cases);
  });
});
