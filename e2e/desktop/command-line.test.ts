// The program's command line where no desktop is: --help and --version answer and end without a display, a window
// or the keyring, and an option the program does not know ends it with status 2 and one line naming it.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { PROGRAM } from "./harness";

const app = JSON.parse(readFileSync(resolve(__dirname, "../../desktop/config/app.json"), "utf8")) as {
  identity: { productName: string; version: string };
};

describe("the command line without a display", () => {
  const home = mkdtempSync(join(tmpdir(), "orvanet-cli-"));
  afterAll(() => rmSync(home, { recursive: true, force: true }));
  // No display, no session bus (so no keyring), a home of its own.
  const env: NodeJS.ProcessEnv = { PATH: process.env.PATH, HOME: home, XDG_RUNTIME_DIR: home, LANG: "C.UTF-8" };
  const run = (...args: string[]) => spawnSync(PROGRAM, args, { encoding: "utf8", env, timeout: 30_000 });

  it("starts nothing without a display, as before", () => {
    const started = run();
    expect(started.status).toBe(1);
    expect(started.stderr).toMatch(/no display/);
  });

  it.each([[["--version"]], [["--version", "orvanet://auth/callback?code=1"]]])(
    "%j prints the name and version and ends with status 0",
    (args) => {
      const done = run(...args);
      expect(done.status, done.stderr).toBe(0);
      expect(done.stdout).toBe(`${app.identity.productName} ${app.identity.version}\n`);
      expect(done.stderr).toBe("");
    },
  );

  it.each([[["--help"]], [["--write", "--help"]], [["--help", "--version"]]])(
    "%j prints the usage and every option and ends with status 0",
    (args) => {
      const done = run(...args);
      expect(done.status, done.stderr).toBe(0);
      expect(done.stderr).toBe("");
      expect(done.stdout).toMatch(/^Usage: orvanet /);
      for (const option of ["--write", "--queue", "--quit", "--help", "--version", "LINK", "ORVANET_PERF"])
        expect(done.stdout, option).toMatch(new RegExp(`^  ${option} +\\S`, "m"));
    },
  );

  it.each([
    [["--bogus"], "--bogus"],
    [["-x"], "-x"],
    [["orvanet://auth/callback?code=1", "--verbose=1"], "--verbose=1"],
    [["--help", "--nope"], "--nope"],
  ])("%j ends with status 2 and one line naming %s", (args, named) => {
    const done = run(...args);
    expect(done.status).toBe(2);
    expect(done.stdout).toBe("");
    const lines = done.stderr.split("\n").filter(Boolean);
    expect(lines).toHaveLength(1);
    expect(lines[0]).toContain(named);
  });
});
