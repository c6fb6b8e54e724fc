// Starts the real shell for desktop tests and drives its page through WebKitGTK's WebDriver.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { createServer } from "node:net";
import { mkdtempSync, readdirSync, readFileSync, readlinkSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { onServicePort } from "../service/port";
import { startService, type ServiceHandle } from "../service/server";

export const PROGRAM = resolve(__dirname, "../../build/orvanet");
// WebDriver starts the program through this wrapper so tests can read its standard output.
const TEE = resolve(__dirname, "orvanet-tee.sh");

export interface Running {
  child: ChildProcess;
  lines: string[];
  stderr: string[];
  exited: Promise<number | null>;
  nextLine(timeoutMs?: number): Promise<string>;
  stop(): Promise<void>;
}

// A process that has ended but is not yet reaped (its parent gone, an init that does not reap) holds nothing.
function isLive(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return !/^\d+ \(.*\) [ZX] /s.test(stat);
  } catch {
    return false;
  }
}

function runningInstances(path: string): number[] {
  const program = realpathSync(path);
  const found: number[] = [];
  for (const entry of readdirSync("/proc")) {
    const pid = Number(entry);
    if (!Number.isInteger(pid) || pid === process.pid) continue;
    try {
      if (readlinkSync(`/proc/${pid}/exe`) === program && isLive(pid)) found.push(pid);
    } catch {
      // another user's process, or one that just ended
    }
  }
  return found;
}

// A program still ending from an earlier test holds the Box shortcut and the single-instance name, so the next one
// would be refused or hand over to it; wait for it, and name it when it does not end. `program` is another copy
// of the program (an installed one).
export async function noEarlierInstance(program = PROGRAM): Promise<void> {
  const deadline = Date.now() + 15_000;
  let left = runningInstances(program);
  while (left.length > 0 && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 100));
    left = runningInstances(program);
  }
  if (left.length > 0) throw new Error(`an earlier Orvanet is still running (pid ${left.join(", ")})`);
}

export async function startProgram(args: string[] = [], env: NodeJS.ProcessEnv = {}): Promise<Running> {
  await noEarlierInstance();
  const child = spawn(PROGRAM, args, { env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"] });
  const lines: string[] = [];
  const stderr: string[] = [];
  const waiters: Array<() => void> = [];
  let buffer = "";
  child.stdout!.setEncoding("utf8");
  child.stdout!.on("data", (chunk: string) => {
    buffer += chunk;
    let nl;
    while ((nl = buffer.indexOf("\n")) >= 0) {
      lines.push(buffer.slice(0, nl + 1));
      buffer = buffer.slice(nl + 1);
      waiters.splice(0).forEach((w) => w());
    }
  });
  child.stderr!.setEncoding("utf8");
  child.stderr!.on("data", (c: string) => stderr.push(c));
  const exited = new Promise<number | null>((res) => child.on("exit", (code) => res(code)));
  let consumed = 0;
  return {
    child,
    lines,
    stderr,
    exited,
    async nextLine(timeoutMs = 30_000) {
      const deadline = Date.now() + timeoutMs;
      while (consumed >= lines.length) {
        if (child.exitCode !== null) throw new Error(`program ended (${child.exitCode}): ${stderr.join("")}`);
        if (Date.now() > deadline) throw new Error("no line from the program in time");
        await new Promise<void>((r) => {
          waiters.push(r);
          setTimeout(r, 200);
        });
      }
      return lines[consumed++];
    },
    async stop() {
      if (child.exitCode === null) {
        child.kill("SIGTERM");
        await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
        if (child.exitCode === null) child.kill("SIGKILL");
      }
    },
  };
}

export async function freePort(): Promise<number> {
  return new Promise((res, rej) => {
    const srv = createServer();
    srv.listen(0, "127.0.0.1", () => {
      const port = (srv.address() as { port: number }).port;
      srv.close(() => res(port));
    });
    srv.on("error", rej);
  });
}

// A minimal W3C WebDriver client for WebKitWebDriver.
export class Driver {
  private constructor(
    private readonly base: string,
    private readonly session: string,
    private readonly driver: ChildProcess,
    private readonly pidFile: string,
  ) {}

  static async launch(args: string[] = [], env: NodeJS.ProcessEnv = {}): Promise<Driver> {
    await noEarlierInstance();
    const port = await freePort();
    const pidFile = join(mkdtempSync(join(tmpdir(), "orvanet-pid-")), "pid");
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
      env: { ...process.env, ...env, ORVANET_TEST_PIDFILE: pidFile },
      stdio: ["ignore", "ignore", "pipe"],
    });
    // The program writes its standard error there too: read, so that a full pipe never stops it.
    driver.stderr!.resume();
    const base = `http://127.0.0.1:${port}`;
    for (let i = 0; i < 100; i++) {
      try {
        await fetch(`${base}/status`);
        break;
      } catch {
        await new Promise((r) => setTimeout(r, 100));
      }
    }
    const res = await fetch(`${base}/session`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({
        capabilities: {
          alwaysMatch: { "webkitgtk:browserOptions": { binary: TEE, args: ["--automation", ...args] } },
        },
      }),
    });
    const body = (await res.json()) as { value: { sessionId?: string; message?: string } };
    if (!body.value.sessionId) {
      driver.kill();
      killProgram(pidFile);
      throw new Error(`no WebDriver session: ${body.value.message}`);
    }
    return new Driver(base, body.value.sessionId, driver, pidFile);
  }

  private async call(method: string, path: string, body?: unknown): Promise<unknown> {
    const res = await fetch(`${this.base}/session/${this.session}${path}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await res.json()) as { value: unknown };
    if (!res.ok) throw new Error(`WebDriver ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  }

  // Runs an async function body in the page and answers what it returns.
  async run<T>(body: string, ...args: unknown[]): Promise<T> {
    const script = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      (async () => { ${body} })().then(done, (e) => done({ __error: String(e && e.message || e) }));`;
    return (await this.call("POST", "/execute/async", { script, args })) as T;
  }

  /** The WebDriver id of the first element matching `selector`, for `keys`. */
  async element(selector: string): Promise<string> {
    const found = (await this.call("POST", "/element", { using: "css selector", value: selector })) as Record<
      string,
      string
    >;
    const id = Object.values(found)[0];
    if (!id) throw new Error(`no element for ${selector}`);
    return id;
  }

  // Types into an element as the window's keyboard would, through the program's own input path; WebDriver
  // answers once the keys are handled.
  async keys(element: string, text: string): Promise<void> {
    await this.call("POST", `/element/${element}/value`, { text });
  }

  async url(): Promise<string> {
    return (await this.call("GET", "/url")) as string;
  }

  async navigate(url: string): Promise<void> {
    await this.call("POST", "/url", { url });
  }

  // The driver may answer a refresh before the old page has gone: the page is marked first, and the refresh is
  // done once a page without the mark answers.
  async refresh(): Promise<void> {
    await this.run(`window.__beforeRefresh = true;`);
    await this.call("POST", "/refresh", {});
    await waitFor(() => this.run<boolean>(`return window.__beforeRefresh !== true;`));
  }

  // Sends the program a signal, as a desktop's log-out does, and answers once it has ended (false: still running
  // after `timeoutMs`).
  async signal(name: NodeJS.Signals, timeoutMs = 10_000): Promise<boolean> {
    const pid = Number(readFileSync(this.pidFile, "utf8").trim());
    process.kill(pid, name);
    const deadline = Date.now() + timeoutMs;
    while (isLive(pid) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    return !isLive(pid);
  }

  // Ends the session and makes sure the program is gone, so the next test starts a fresh first instance.
  async quit(): Promise<void> {
    try {
      await Promise.race([
        fetch(`${this.base}/session/${this.session}`, { method: "DELETE" }),
        new Promise((r) => setTimeout(r, 5000)),
      ]);
    } catch {
      // the driver may already be gone
    } finally {
      this.driver.kill();
      await killProgram(this.pidFile);
    }
  }
}

async function killProgram(pidFile: string): Promise<void> {
  let pid = 0;
  try {
    pid = Number(readFileSync(pidFile, "utf8").trim());
  } catch {
    return;
  }
  if (!pid) return;
  const alive = () => isLive(pid);
  for (let i = 0; i < 30 && alive(); i++) await new Promise((r) => setTimeout(r, 100));
  if (alive()) process.kill(pid, "SIGKILL");
  for (let i = 0; i < 30 && alive(); i++) await new Promise((r) => setTimeout(r, 100));
}

// A page script cut short because the page was navigating (a reload as the client starts) answered nothing.
const cutByUnload = (error: unknown) => error instanceof Error && error.message.includes("before the unload event");

export async function waitFor<T>(fn: () => Promise<T | undefined> | T | undefined, timeoutMs = 20_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    let v: T | undefined;
    try {
      v = await fn();
    } catch (error) {
      if (!cutByUnload(error) || Date.now() > deadline) throw error;
    }
    if (v !== undefined && v !== null && v !== false) return v as T;
    if (Date.now() > deadline) throw new Error("condition not met in time");
    await new Promise((r) => setTimeout(r, 150));
  }
}

/** Where the client keeps one sign-in's workspace record. */
export const workspaceNamespace = (api: string, companyId: string, personId: string): string =>
  `orvanet-workspace-v1:${JSON.stringify([api, companyId, personId])}`;

/**
 * Signs the program in as `person` through its own store commands, with a record of a device that has opened
 * this company before (its first run behind it), and reloads. Answers the record's store name.
 */
export async function seedSignIn(
  d: Driver,
  sign: { api: string; companyId: string; person: { id: string; token: string }; record?: Record<string, unknown> },
): Promise<string> {
  // Signed out, the first screen is the sign-in; the bridge is what the seeding needs.
  await waitFor(
    () => d.run<boolean>(`return typeof window.__ORVANET_IPC__ !== "undefined" && document.readyState === "complete";`),
    40_000,
  );
  const namespace = workspaceNamespace(sign.api, sign.companyId, sign.person.id);
  const record = {
    version: 1,
    apiOrigin: sign.api,
    savedAt: new Date().toISOString(),
    meId: sign.person.id,
    companyName: "Acme",
    seenFirstRun: true,
    cursor: 0,
    people: [],
    areas: [],
    items: [],
    events: [],
    pending: [],
    routingLearning: [],
    ...sign.record,
  };
  const session = {
    token: sign.person.token,
    companyId: sign.companyId,
    personId: sign.person.id,
    expiresAt: "2999-01-01T00:00:00.000Z",
  };
  await d.run(
    `await window.__ORVANET_IPC__.invoke("secure_session_write", { namespace: arguments[0], value: arguments[1] });
     await window.__ORVANET_IPC__.invoke("secure_store_write", { namespace: arguments[2], value: arguments[3] });`,
    sign.api,
    JSON.stringify(session),
    namespace,
    JSON.stringify(record),
  );
  await d.refresh();
  return namespace;
}

/** The local service on the development port the client is built for, waiting while another run holds it. */
export function startLocalService(): Promise<ServiceHandle> {
  return onServicePort(() => startService({ port: 8080, host: "127.0.0.1" }), 60);
}

/** Ends a test's program after removing these sign-ins from its vault, so later tests start signed out. */
export async function quitSignedOut(d: Driver | undefined, namespaces: readonly string[]): Promise<void> {
  if (!d) return;
  await d
    .run(
      `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
      namespaces,
    )
    .catch(() => {});
  await d.quit();
}

/** Opens the Box with the desktop shortcut (xdotool), writes `text` into it and presses Send. */
export async function writeInBox(d: Driver, text: string): Promise<void> {
  execFileSync("xdotool", ["key", "ctrl+shift+space"]);
  await waitFor(() => d.run<boolean>(`return document.querySelector('[role="dialog"] textarea') !== null;`));
  await d.run(
    `const area = document.querySelector('[role="dialog"] textarea');
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(area, arguments[0]);
     area.dispatchEvent(new Event("input", { bubbles: true }));
     await new Promise((r) => setTimeout(r, 50));
     [...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent.trim() === "Send").click();`,
    text,
  );
}
