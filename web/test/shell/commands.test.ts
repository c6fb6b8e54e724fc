// The page's command contract is generated from the shell's table; a hand edit or a stale copy fails here.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import { describe, expect, it } from "vitest";

const ROOT = resolve(__dirname, "../../..");
const SRC = join(ROOT, "web/src");

function files(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return files(path);
    return /\.tsx?$/.test(name) ? [path] : [];
  });
}

describe("the shell command contract", () => {
  it("web/src/shell/commands.ts is what the generator makes of desktop/config/shell-contract.json", () => {
    const dir = mkdtempSync(join(tmpdir(), "orvanet-contract-"));
    try {
      const out = join(dir, "commands.ts");
      execFileSync(process.execPath, [join(ROOT, "desktop/config/generate.mjs"), "--web-out", out]);
      expect(readFileSync(join(SRC, "shell/commands.ts"), "utf8")).toBe(readFileSync(out, "utf8"));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  it("every module calls the shell through the typed invoke, listen and emit", () => {
    const direct = files(SRC)
      .filter((file) => !file.endsWith(join("shell", "bridge.ts")))
      .flatMap((file) =>
        readFileSync(file, "utf8")
          .split("\n")
          .map((line, i) => ({ line, at: `${relative(SRC, file)}:${i + 1}` }))
          .filter(
            ({ line }) =>
              /\b(?:bridge|host|ipc)(?:\(\))?\s*\.\s*(?:invoke|listen|emit)\s*[<(]/i.test(line) ||
              /__ORVANET_IPC__\s*\??\.\s*\w+\(/.test(line),
          )
          .map(({ at }) => at),
      );
    expect(direct).toEqual([]);
  });
});
