// The real shell while the keyring is locked and its unlock prompt stays open: the window keeps answering, vault
// calls fail with the vault's sentence once they have waited long enough, nothing is written in the clear, and
// the person's unlock lets the next call through.
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { Driver, hasDisplay, waitFor } from "./harness";

const have = (tool: string) => spawnSync("sh", ["-c", `command -v ${tool}`]).status === 0;
// The prompt of this desktop's keyring, and the session bus of the throw-away desktop (scripts/desktop-session).
const ready =
  hasDisplay() &&
  Boolean(process.env.DBUS_SESSION_BUS_ADDRESS) &&
  have("gdbus") &&
  have("xdotool") &&
  existsSync("/usr/libexec/gcr-prompter");

// The keyring's password in the throw-away desktop.
const PASSWORD = "x";
const WAIT_MS = 8000;

function gdbus(dest: string, path: string, method: string, ...args: string[]): string {
  const run = spawnSync("gdbus", ["call", "--session", "--dest", dest, "--object-path", path, "--method", method, ...args], {
    encoding: "utf8",
  });
  if (run.status !== 0) throw new Error(`gdbus ${method}: ${run.stderr}`);
  return run.stdout;
}

function lockKeyring(): void {
  // Prompts are shown on this display, as on a person's desktop.
  gdbus(
    "org.freedesktop.DBus",
    "/org/freedesktop/DBus",
    "org.freedesktop.DBus.UpdateActivationEnvironment",
    `{'DISPLAY': '${process.env.DISPLAY}', 'XAUTHORITY': '${process.env.XAUTHORITY ?? ""}'}`,
  );
  const alias = gdbus("org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.ReadAlias", "default");
  const collection = /'([^']+)'/.exec(alias)?.[1];
  if (!collection) throw new Error(`no default collection: ${alias}`);
  gdbus("org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock", `['${collection}']`);
}

function promptWindow(): string | undefined {
  const found = spawnSync("xdotool", ["search", "--name", "Unlock"], { encoding: "utf8" });
  return found.stdout.split("\n").find(Boolean);
}

function filesUnder(folder: string): string[] {
  if (!existsSync(folder)) return [];
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

describe.skipIf(!ready)("a locked keyring", () => {
  let driver: Driver | undefined;
  afterAll(async () => {
    await driver?.quit();
  });

  it("leaves the window responsive, fails vault calls after the wait, writes nothing in the clear, and unlocks", async () => {
    driver = await Driver.launch([], { ORVANET_PERF: undefined, ORVANET_VAULT_WAIT_MS: String(WAIT_MS) });
    const marker = `plain-marker-${Date.now()}`;
    const signedIn = `orvanet-test-keyring:${Date.now()}`;
    const fresh = `${signedIn}:fresh`;
    const record = JSON.stringify({ version: 1, items: [], events: [], people: [], areas: [], pending: [], note: marker });
    expect(
      await driver.run(`return await window.__ORVANET_IPC__.invoke("secure_session_write", { namespace: args[0], value: "session" });`, signedIn),
    ).toBeNull();

    lockKeyring();
    // Two storage calls wait on the vault, one after the other.
    await driver.run(
      `const ipc = window.__ORVANET_IPC__;
       const settle = (p) => p.then((value) => ({ value }), (error) => ({ error: String(error) }));
       window.__locked = { session: null, store: null };
       settle(ipc.invoke("secure_session_read", { namespace: args[0] })).then((r) => (window.__locked.session = r));
       settle(ipc.invoke("secure_store_write", { namespace: args[1], value: args[2] })).then((r) => (window.__locked.store = r));`,
      signedIn,
      fresh,
      record,
    );
    await waitFor(() => promptWindow());

    // While the prompt is open and both calls wait, the shell answers the page and its window commands.
    for (let i = 0; i < 3; i++) {
      const answered = await driver.run<{ version: string; visible: boolean; waiting: boolean }>(
        `const ipc = window.__ORVANET_IPC__;
         const version = await ipc.invoke("plugin:app|version");
         const visible = await ipc.invoke("plugin:window|is_visible", { label: "main" });
         return { version, visible, waiting: window.__locked.session === null };`,
      );
      expect(answered).toEqual({ version: expect.any(String), visible: true, waiting: true });
    }

    const locked = await waitFor(
      () => driver!.run<{ session: unknown; store: unknown }>(`return window.__locked.store ? window.__locked : undefined;`),
      4 * WAIT_MS + 20_000,
    );
    expect(locked).toEqual({
      session: { error: "Unlock the OS credential vault to sign in." },
      store: { error: "Unlock the OS credential vault to access Orvanet. Existing files were preserved." },
    });
    const data = join(process.env.XDG_DATA_HOME ?? join(process.env.HOME ?? "", ".local/share"), "com.orvanet.app");
    for (const file of filesUnder(data)) expect(readFileSync(file).includes(marker), file).toBe(false);

    // The person unlocks at the next prompt, and the call waiting on it goes through.
    await driver.run(
      `window.__unlocked = null;
       window.__ORVANET_IPC__.invoke("secure_session_read", { namespace: args[0] }).then((v) => (window.__unlocked = { v }), (e) => (window.__unlocked = { e: String(e) }));`,
      signedIn,
    );
    const prompt = await waitFor(() => promptWindow());
    spawnSync("xdotool", ["windowfocus", "--sync", prompt]);
    spawnSync("xdotool", ["type", "--delay", "50", PASSWORD]);
    spawnSync("xdotool", ["key", "Return"]);
    expect(await waitFor(() => driver!.run(`return window.__unlocked ?? undefined;`), 2 * WAIT_MS)).toEqual({ v: "session" });
  });
});
