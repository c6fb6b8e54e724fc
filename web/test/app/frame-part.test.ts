// The frame is a part of its own: nothing the page loads before someone is signed in may import it, or the build
// folds the whole frame back into the parts the sign-in screen waits for. One value imported through the frame's
// index is enough for that, so the walk follows every import that stays in the built code.
import { existsSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { describe, expect, it } from "vitest";

const SRC = resolve(__dirname, "../../src");
// Imports and re-exports with a module specifier; dynamic imports (`import(...)`) do not match.
const STATIC = /(?:^|[\n;])\s*(import|export)\s+(type\s+)?([^"'`;]*?\sfrom\s*)?["']([^"']+)["']/g;

function resolveFrom(from: string, spec: string): string | null {
  const base = resolve(dirname(from), spec);
  const tries = [base, `${base}.ts`, `${base}.tsx`, join(base, "index.ts"), join(base, "index.tsx")];
  return tries.find((path) => existsSync(path) && statSync(path).isFile()) ?? null;
}

/** The relative imports of `text` that the build keeps: not `import type`, not braces of type names alone. */
function keptImports(text: string): string[] {
  const kept: string[] = [];
  for (const [, , typeOnly, clause, spec] of text.matchAll(STATIC)) {
    if (typeOnly || !spec!.startsWith(".")) continue;
    const names = /^\s*\{([^}]*)\}\s*from\s*$/.exec(clause ?? "");
    const listed = names
      ? names[1]!
          .split(",")
          .map((n) => n.trim())
          .filter((n) => n !== "")
      : null;
    if (listed && listed.length > 0 && listed.every((n) => n.startsWith("type "))) continue;
    kept.push(spec!);
  }
  return kept;
}

function reached(entries: string[]): Set<string> {
  const seen = new Set<string>();
  const walk = (file: string) => {
    if (seen.has(file)) return;
    seen.add(file);
    for (const spec of keptImports(readFileSync(file, "utf8"))) {
      const to = resolveFrom(file, spec);
      if (to && /\.tsx?$/.test(to)) walk(to);
    }
  };
  entries.forEach((entry) => walk(join(SRC, entry)));
  return new Set([...seen].map((file) => relative(SRC, file)));
}

describe("the frame's part", () => {
  it("tells the imports the build keeps from those it drops", () => {
    const cases: [string, string[]][] = [
      ['import { a } from "./a";', ["./a"]],
      ['import a, { b } from "./a";', ["./a"]],
      ['import "./a.css";', ["./a.css"]],
      ['export { a } from "./a";', ["./a"]],
      ['import { a, type B } from "./a";', ["./a"]],
      ['import type { B } from "./a";', []],
      ['import { type B, type C } from "./a";', []],
      ['export type { B } from "./a";', []],
      ['const a = () => import("./a");', []],
      ['import { a } from "react";', []],
      ['import {\n  a,\n  b\n} from "./a";', ["./a"]],
    ];
    expect(cases.map(([text]) => [text, keptImports(text)])).toEqual(cases);
  });

  it("is never reached from the boot or the application", () => {
    const files = reached(["main.tsx", "app/App.tsx"]);
    // The walk did find the application's graph.
    expect(files.has("app/AppView.tsx")).toBe(true);
    expect(files.has("screens/sign-in/SignIn.tsx")).toBe(true);
    const frame = [
      "screens/frame/index.ts",
      "screens/frame/Frame.tsx",
      "screens/frame/places.tsx",
      "screens/queue/index.ts",
    ];
    expect(frame.filter((file) => files.has(file))).toEqual([]);
  });

  it("keeps the design system's pieces only the frame draws, so the sign-in screen does not wait for them", () => {
    const index = join(SRC, "ui/frame.ts");
    const pieces = keptImports(readFileSync(index, "utf8")).map((spec) => relative(SRC, resolveFrom(index, spec)!));
    expect(pieces).toContain("ui/Menu.tsx");
    const files = reached(["main.tsx", "app/App.tsx"]);
    expect(files.has("ui/index.ts")).toBe(true);
    expect(pieces.filter((file) => files.has(file))).toEqual([]);
  });
});
