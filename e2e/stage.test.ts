// A browser or desktop stage that cannot run its browser or display fails, naming what is missing, instead of
// passing with every test skipped.
import { spawnSync } from "node:child_process";
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";

const ROOT = resolve(__dirname, "..");
const VITEST = resolve(ROOT, "node_modules/vitest/vitest.mjs");

// Runs one stage as scripts/test does, in an environment of this process's with the changes given.
function runStage(project: string, file: string, change: Record<string, string | undefined>) {
  const env: NodeJS.ProcessEnv = {};
  for (const [key, value] of Object.entries(process.env)) if (!key.startsWith("VITEST")) env[key] = value;
  for (const [key, value] of Object.entries(change)) {
    if (value === undefined) delete env[key];
    else env[key] = value;
  }
  const run = spawnSync(process.execPath, [VITEST, "run", "--project", project, "--no-file-parallelism", file], {
    cwd: ROOT,
    env: { ...env, NO_COLOR: "1", FORCE_COLOR: "0" },
    encoding: "utf8",
    timeout: 60_000,
  });
  return { status: run.status, output: `${run.stdout}${run.stderr}` };
}

describe("a test stage without its browser or display", () => {
  it.each([
    [
      "browser",
      "e2e/browser/test-bridge.test.ts",
      { ORVANET_TEST_CHROMIUM: "/nonexistent/chromium" },
      "Chromium at /nonexistent/chromium: install the Debian package chromium",
    ],
    [
      "desktop",
      "e2e/desktop/startup.test.ts",
      { DISPLAY: undefined },
      "an X display that answers (DISPLAY=unset): run the stage inside scripts/desktop-session",
    ],
  ])("the %s stage fails and names what is missing", (project, file, change, named) => {
    const run = runStage(project, file, change);
    expect(run.status, run.output).not.toBe(0);
    expect(run.output).toContain(`The ${project} tests cannot run on this machine`);
    expect(run.output).toContain(named);
    expect(run.output).not.toMatch(/\d+ skipped/);
  });
});
