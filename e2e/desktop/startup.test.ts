import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { Driver, PROGRAM, startProgram, waitFor } from "./harness";

const LINE = /^cold_start_ms=(0|[1-9][0-9]*)\n$/;

describe("shell start-up", () => {
  let driver: Driver | undefined;
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
  });

  it.each(["1", "", "0", "false"])("a measurement run (ORVANET_PERF=%j) prints one line and exits 0", async (value) => {
    const run = await startProgram([], { ORVANET_PERF: value });
    const code = await Promise.race([run.exited, new Promise((r) => setTimeout(() => r("timeout"), 60_000))]);
    await run.stop();
    // The program's own words, when it ends otherwise, say why.
    expect({ code, stderr: code === 0 ? "" : run.stderr.join("") }).toEqual({ code: 0, stderr: "" });
    expect(run.lines).toHaveLength(1);
    expect(run.lines[0]).toMatch(LINE);
    // The boot's phases, in order, on standard error: "ready" once WebKit has painted the first screen.
    const phases = run.stderr
      .join("")
      .split("\n")
      .filter((l) => l.startsWith("boot "));
    expect(phases.map((l) => l.replace(/: (0|[1-9][0-9]*) ms$/, ""))).toEqual([
      "boot shell start",
      "boot window",
      "boot page load",
      "boot first shell call",
      "boot first render",
      "boot painted",
      "boot ready",
    ]);
    const ms = phases.map((l) => Number(/: ([0-9]+) ms$/.exec(l)![1]));
    expect([...ms].sort((a, b) => a - b)).toEqual(ms);
  });

  it.each([
    ["cpu", /^painting: on the CPU, as ORVANET_PAINTING says$/m],
    ["gpu", /^painting: WebKit's default, as ORVANET_PAINTING says$/m],
    [
      undefined,
      /^painting: (on the CPU|WebKit's default) for the renderer "(.*)"; asked in [0-9]+ ms, of which the window waited [0-9]+ ms \(starting the question took [0-9.]+ ms\)$/m,
    ],
  ])("paints as ORVANET_PAINTING=%s says, else as the machine's GL renderer calls for", async (value, line) => {
    const run = await startProgram([], { ORVANET_PERF: "1", ORVANET_PAINTING: value });
    await Promise.race([run.exited, new Promise((r) => setTimeout(r, 60_000))]);
    await run.stop();
    const said = line.exec(run.stderr.join(""));
    expect(said, run.stderr.join("")).not.toBeNull();
    if (value === undefined) {
      // A software renderer paints on the CPU; any other keeps WebKit's way.
      const software = /llvmpipe|softpipe|swiftshader/i.test(said![2]!);
      expect(said![1]).toBe(software ? "on the CPU" : "WebKit's default");
    }
  });

  it("without the variable keeps running and prints a line per page load", async () => {
    const out = join(mkdtempSync(join(tmpdir(), "orvanet-out-")), "stdout");
    driver = await Driver.launch([], { ORVANET_TEST_STDOUT: out, ORVANET_PERF: undefined });
    const read = () => {
      try {
        return readFileSync(out, "utf8")
          .split(/(?<=\n)/)
          .filter(Boolean);
      } catch {
        return [];
      }
    };
    const first = await waitFor(() => (read().length >= 1 ? read() : undefined));
    expect(first[0]).toMatch(LINE);
    await driver.refresh();
    const both = await waitFor(() => (read().length >= 2 ? read() : undefined));
    for (const l of both) expect(l).toMatch(LINE);
    const ms = both.map((l) => Number(LINE.exec(l)![1]));
    expect(ms[1]).toBeGreaterThanOrEqual(ms[0]);
  });

  it("a second launch hands its link to the running instance and ends at once", async () => {
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    await driver.run(`
      window.__heard = [];
      await window.__ORVANET_IPC__.listen("deep-link://new-url", (e) => window.__heard.push(e.payload));`);
    const link = "orvanet://auth/sign-in#token=abc&state=def";
    const second = spawnSync(PROGRAM, [link], { timeout: 20_000, env: { ...process.env, ORVANET_PERF: undefined } });
    expect(second.status).toBe(0);
    expect(
      await waitFor(() => driver!.run<string[][]>(`return window.__heard.length ? window.__heard : undefined;`)),
    ).toEqual([[link]]);
    const current = await driver.run<string[]>(
      `return await window.__ORVANET_IPC__.invoke("plugin:deep-link|get_current");`,
    );
    expect(current).toEqual([link]);
  });

  it("refuses page calls outside the grant and names a missing argument", async () => {
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const answers = await driver.run<Record<string, string>>(`
      const ipc = window.__ORVANET_IPC__;
      const refusal = (p) => p.then(() => "answered", (e) => (typeof e === "string" ? e : "not a string: " + e));
      return ({
        exit: await refusal(ipc.invoke("plugin:process|exit", { code: 0 })),
        clipboard: await refusal(ipc.invoke("plugin:clipboard|read_text")),
        missing: await refusal(ipc.invoke("open_website", {})),
        unknown: await refusal(ipc.invoke("open_websites", { url: "https://example.com" })),
      });`);
    expect(answers.exit).toMatch(/not allowed/);
    expect(answers.clipboard).toMatch(/not allowed/);
    expect(answers.missing).toMatch(/open_website/);
    expect(answers.missing).toMatch(/url/);
    expect(answers.unknown).toMatch(/open_websites/);
  });
});
