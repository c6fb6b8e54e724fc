// The real shell while the keyring is locked and its unlock prompt stays open: the window keeps answering, every
// storage command answers within one vault wait (those sent while the prompt still waits fail at once), nothing
// is written in the clear, the page says why it cannot open with a way to try again, and the person's unlock
// lets the next try through.
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { ADA, acme, GENERAL } from "../acme";
import { Driver, quitSignedOut, seedSignIn, writeInBox, startLocalService, waitFor } from "./harness";

// The keyring's password in the throw-away desktop.
const PASSWORD = "x";
const WAIT_MS = 8000;
// What a command may take beyond its wait: the bridge, the page and the worker in between.
const SLACK_MS = 3000;
// "At once": well under one wait.
const AT_ONCE_MS = 2000;
const API = "http://localhost:8080";
const UNLOCK_TO_SIGN_IN = "Unlock the OS credential vault to sign in.";
const UNLOCK_STORE = "Unlock the OS credential vault to access Orvanet. Existing files were preserved.";

function gdbus(dest: string, path: string, method: string, ...args: string[]): string {
  const run = spawnSync(
    "gdbus",
    ["call", "--session", "--dest", dest, "--object-path", path, "--method", method, ...args],
    {
      encoding: "utf8",
    },
  );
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
  const alias = gdbus(
    "org.freedesktop.secrets",
    "/org/freedesktop/secrets",
    "org.freedesktop.Secret.Service.ReadAlias",
    "default",
  );
  const collection = /'([^']+)'/.exec(alias)?.[1];
  if (!collection) throw new Error(`no default collection: ${alias}`);
  gdbus(
    "org.freedesktop.secrets",
    "/org/freedesktop/secrets",
    "org.freedesktop.Secret.Service.Lock",
    `['${collection}']`,
  );
}

function promptWindow(): string | undefined {
  const found = spawnSync("xdotool", ["search", "--name", "Unlock"], { encoding: "utf8" });
  return found.stdout.split("\n").find(Boolean);
}

// The person types the keyring's password into the open prompt.
async function unlockAtPrompt(): Promise<void> {
  const prompt = await waitFor(() => promptWindow());
  spawnSync("xdotool", ["windowfocus", "--sync", prompt]);
  spawnSync("xdotool", ["type", "--delay", "50", PASSWORD]);
  spawnSync("xdotool", ["key", "Return"]);
  await waitFor(() => !promptWindow());
}

function filesUnder(folder: string): string[] {
  if (!existsSync(folder)) return [];
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

// Sends storage commands from the page and keeps, for each, its answer and how long it took.
const SEND = `
  const ipc = window.__ORVANET_IPC__;
  window.__calls = window.__calls ?? {};
  for (const [name, command, args] of arguments[0]) {
    const sent = performance.now();
    window.__calls[name] = null;
    ipc.invoke(command, args).then(
      (value) => (window.__calls[name] = { value, ms: performance.now() - sent }),
      (error) => (window.__calls[name] = { error: String(error), ms: performance.now() - sent }),
    );
  }`;
type Answer = { value?: unknown; error?: string; ms: number };
const answers = (d: Driver, names: string[]) =>
  waitFor(
    () =>
      d.run<Record<string, Answer> | undefined>(
        `const calls = window.__calls ?? {};
         return arguments[0].every((n) => calls[n]) ? Object.fromEntries(arguments[0].map((n) => [n, calls[n]])) : undefined;`,
        names,
      ),
    4 * WAIT_MS + 20_000,
  );

// The boot card's texts, once it shows.
const BOOT_CARD = `
  const card = document.querySelector(".boot-card");
  if (!card) return undefined;
  return {
    title: card.querySelector("h1")?.textContent,
    reason: card.querySelector(".boot-reason")?.textContent,
    note: card.querySelector(".boot-note")?.textContent,
    actions: [...card.querySelectorAll("button")].map((b) => b.textContent),
  };`;
// Presses "Try again" and answers how long until the card is back (or undefined once the page opened instead).
const RETRY = `
  const button = [...document.querySelectorAll(".boot-card button")].find((b) => b.textContent === "Try again");
  if (!button) return { missing: true };
  const pressed = performance.now();
  button.click();
  await new Promise((r) => setTimeout(r, 0));
  return await new Promise((resolve) => {
    const look = () => {
      if (document.querySelector(".boot-card")) return resolve({ ms: performance.now() - pressed });
      if (document.querySelector('nav[aria-label="Places"]')) return resolve({ opened: true });
      setTimeout(look, 20);
    };
    look();
  });`;

describe("a locked keyring", () => {
  let service: ServiceHandle;
  let team: Seeded;
  let driver: Driver | undefined;
  beforeAll(async () => {
    service = await startLocalService();
    team = service.seed(acme({ people: [ADA], areas: [GENERAL] }));
  }, 90_000);
  afterAll(async () => {
    await service?.close();
  });
  afterEach(async () => {
    // An unlocked keyring for whatever runs next; the prompt of a failed test is answered here.
    if (promptWindow()) await unlockAtPrompt().catch(() => {});
    await quitSignedOut(driver, [API]);
    driver = undefined;
  });

  it("answers every storage command within one wait, later ones at once, writes nothing in the clear, and unlocks", async () => {
    driver = await Driver.launch([], { ORVANET_PERF: undefined, ORVANET_VAULT_WAIT_MS: String(WAIT_MS) });
    const d = driver;
    const marker = `plain-marker-${Date.now()}`;
    const signedIn = `orvanet-test-keyring:${Date.now()}`;
    const fresh = `${signedIn}:fresh`;
    const record = JSON.stringify({
      version: 1,
      items: [],
      events: [],
      people: [],
      areas: [],
      pending: [],
      note: marker,
    });
    await waitFor(() => d.run<boolean>(`return typeof window.__ORVANET_IPC__ !== "undefined";`));
    expect(
      await d.run(
        `return await window.__ORVANET_IPC__.invoke("secure_session_write", { namespace: args[0], value: "session" });`,
        signedIn,
      ),
    ).toBeNull();

    lockKeyring();
    // Two storage calls sent together: the second one queues behind the first, which waits on the prompt.
    await d.run(SEND, [
      ["session", "secure_session_read", { namespace: signedIn }],
      ["store", "secure_store_write", { namespace: fresh, value: record }],
    ]);
    await waitFor(() => promptWindow());

    // While the prompt is open and both calls wait, the shell answers the page and its window commands.
    for (let i = 0; i < 3; i++) {
      const answered = await d.run<{ version: string; visible: boolean; waiting: boolean }>(
        `const ipc = window.__ORVANET_IPC__;
         const version = await ipc.invoke("plugin:app|version");
         const visible = await ipc.invoke("plugin:window|is_visible", { label: "main" });
         return { version, visible, waiting: window.__calls.session === null };`,
      );
      expect(answered).toEqual({ version: expect.any(String), visible: true, waiting: true });
    }

    const locked = await answers(d, ["session", "store"]);
    expect(locked).toEqual({
      session: { error: UNLOCK_TO_SIGN_IN, ms: expect.any(Number) },
      store: { error: UNLOCK_STORE, ms: expect.any(Number) },
    });
    // Each within one wait of being sent: the queued write does not wait a second time behind the first call.
    expect(locked.session.ms).toBeGreaterThanOrEqual(WAIT_MS - 500);
    expect(locked.session.ms).toBeLessThan(WAIT_MS + SLACK_MS);
    expect(locked.store.ms).toBeLessThan(WAIT_MS + SLACK_MS);
    console.log(
      `locked keyring: session read answered in ${Math.round(locked.session.ms)} ms, the write queued behind it in ${Math.round(locked.store.ms)} ms (wait ${WAIT_MS} ms)`,
    );

    // The prompt still waits for the person: every command now fails at once with its locked-vault sentence.
    expect(promptWindow()).toBeDefined();
    await d.run(SEND, [
      ["read", "secure_session_read", { namespace: signedIn }],
      ["write", "secure_session_write", { namespace: signedIn, value: "other" }],
      ["remove", "secure_session_delete", { namespace: signedIn }],
      ["storeAgain", "secure_store_write", { namespace: fresh, value: record }],
    ]);
    const atOnce = await answers(d, ["read", "write", "remove", "storeAgain"]);
    expect(Object.fromEntries(Object.entries(atOnce).map(([k, v]) => [k, v.error]))).toEqual({
      read: UNLOCK_TO_SIGN_IN,
      write: "The session could not be saved in the OS credential vault.",
      remove: "The session could not be removed from the OS credential vault.",
      storeAgain: UNLOCK_STORE,
    });
    for (const [name, answer] of Object.entries(atOnce)) expect(answer.ms, name).toBeLessThan(AT_ONCE_MS);
    console.log(
      `locked keyring, prompt still open: later commands answered in ${Object.values(atOnce)
        .map((a) => Math.round(a.ms))
        .join(", ")} ms`,
    );

    const data = join(process.env.XDG_DATA_HOME ?? join(process.env.HOME ?? "", ".local/share"), "com.orvanet.app");
    for (const file of filesUnder(data)) expect(readFileSync(file).includes(marker), file).toBe(false);

    // The person unlocks at the open prompt; the call after it goes through, and the session was left as it was.
    await unlockAtPrompt();
    await d.run(SEND, [["unlocked", "secure_session_read", { namespace: signedIn }]]);
    expect((await answers(d, ["unlocked"])).unlocked).toMatchObject({ value: "session" });
    await d.run(`await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace: args[0] });`, signedIn);
  });

  it("lets calls through once the keyring is unlocked another way while its prompt stays open", async () => {
    driver = await Driver.launch([], { ORVANET_PERF: undefined, ORVANET_VAULT_WAIT_MS: String(WAIT_MS) });
    const d = driver;
    const signedIn = `orvanet-test-keyring:${Date.now()}`;
    await waitFor(() => d.run<boolean>(`return typeof window.__ORVANET_IPC__ !== "undefined";`));
    await d.run(
      `await window.__ORVANET_IPC__.invoke("secure_session_write", { namespace: args[0], value: "session" });`,
      signedIn,
    );
    lockKeyring();
    await d.run(SEND, [["first", "secure_session_read", { namespace: signedIn }]]);
    await waitFor(() => promptWindow());
    expect((await answers(d, ["first"])).first).toMatchObject({ error: UNLOCK_TO_SIGN_IN });

    // Unlocked from outside, as a second login or a keyring manager does; Orvanet's prompt is still on screen.
    const unlocked = spawnSync("/usr/bin/python3", [join(__dirname, "unlock_keyring.py"), PASSWORD], {
      encoding: "utf8",
    });
    expect(unlocked.status, unlocked.stderr).toBe(0);
    expect(promptWindow()).toBeDefined();
    await d.run(SEND, [["after", "secure_session_read", { namespace: signedIn }]]);
    const after = (await answers(d, ["after"])).after;
    expect(after).toMatchObject({ value: "session" });
    expect(after.ms).toBeLessThan(AT_ONCE_MS);
    await d.run(`await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace: args[0] });`, signedIn);
  });

  it("opens to a card that says the keyring is locked, tries again at once while the prompt waits, and opens once unlocked", async () => {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    driver = await Driver.launch([], { ORVANET_PERF: undefined, ORVANET_VAULT_WAIT_MS: String(WAIT_MS) });
    const d = driver;
    await seedSignIn(d, { api: API, companyId: team.companyId, person: ada });
    await waitFor(() => d.run<boolean>(`return document.querySelector('nav[aria-label="Places"]') !== null;`), 30_000);

    lockKeyring();
    const started = Date.now();
    await d.refresh();
    await waitFor(() => promptWindow());
    const card = await waitFor(() => d.run<Record<string, unknown> | undefined>(BOOT_CARD), 4 * WAIT_MS);
    const shownAfter = Date.now() - started;
    expect(card).toEqual({
      title: "Secure storage could not be opened.",
      // This build names what the person has: their keyring.
      reason: "Unlock your keyring (Secret Service) to sign in.",
      note: "Your saved work has been preserved.",
      actions: ["Try again"],
    });
    expect(shownAfter).toBeLessThan(WAIT_MS + SLACK_MS);

    // The prompt is still open: trying again says the same at once instead of waiting behind it.
    expect(promptWindow()).toBeDefined();
    const again = await d.run<{ ms?: number; opened?: boolean; missing?: boolean }>(RETRY);
    expect(again.ms, JSON.stringify(again)).toBeLessThan(AT_ONCE_MS);
    expect(await d.run(BOOT_CARD)).toEqual(card);
    console.log(
      `locked keyring at start: the card showed after ${shownAfter} ms, "Try again" answered in ${Math.round(again.ms!)} ms (wait ${WAIT_MS} ms)`,
    );

    // Unlocked at the prompt, the next try opens the company.
    await unlockAtPrompt();
    expect(await d.run(RETRY)).toEqual({ opened: true });
  });

  it("holds a request the locked keyring keeps from being saved, says so while it stays locked, and sends it once unlocked", async () => {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    driver = await Driver.launch([], { ORVANET_PERF: undefined, ORVANET_VAULT_WAIT_MS: String(WAIT_MS) });
    const d = driver;
    await seedSignIn(d, { api: API, companyId: team.companyId, person: ada, record: { timezone: "Europe/Stockholm" } });
    await waitFor(
      () =>
        d.run<boolean>(
          `return [...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent === "My queue");`,
        ),
      30_000,
    );

    lockKeyring();
    const text = `Order new badges ${Date.now()}`;
    const sent = Date.now();
    await writeInBox(d, text);
    await waitFor(() => promptWindow());

    const SAVE_FAILED = "This device could not save your changes. Keep Orvanet open while it tries again.";
    // Where the page offers to try again: the Box's own receipt when its save failed, or the request held among
    // the operations needing attention when the engine's save before sending failed (whichever came first).
    const RETRIES = `[...document.querySelectorAll('[role="dialog"] button, .attention button')].filter((b) =>
      ["Try saving again", "Try again"].includes(b.textContent))`;
    const STATE = `return {
      notice: document.querySelector(".frame-notice--transient")?.textContent ?? null,
      retries: ${RETRIES}.map((b) => b.textContent),
      held: [...document.querySelectorAll('[role="dialog"] .ui-notice, .attention__error')].map((e) => e.textContent),
    };`;
    type Shown = { notice: string | null; retries: string[]; held: string[] };
    let last: Shown | undefined;
    await waitFor(async () => {
      const now = (last = await d.run<Shown>(STATE));
      return now.notice === SAVE_FAILED && now.retries.length > 0 ? now : undefined;
    }, 4 * WAIT_MS).catch((error) => {
      throw new Error(`${error}: the page shows ${JSON.stringify(last)}`);
    });
    const shownAfter = Date.now() - sent;
    expect(shownAfter).toBeLessThan(WAIT_MS + SLACK_MS);
    console.log(
      `locked keyring while signed in: the failed save and a way to try again showed after ${shownAfter} ms (wait ${WAIT_MS} ms)`,
    );

    // Past the notice's own 8 s, the page still says so: each new try fails at once while the prompt waits.
    await new Promise((r) => setTimeout(r, 9000));
    expect(promptWindow()).toBeDefined();
    const still = await d.run<Shown>(STATE);
    expect(still.notice).toBe(SAVE_FAILED);
    expect(still.retries.length).toBeGreaterThan(0);
    expect([...service.state.items.values()].some((i) => i.body === text)).toBe(false);

    // Unlocked, the person's try sends the request.
    await unlockAtPrompt();
    await waitFor(async () => {
      await d.run(`for (const b of ${RETRIES}) if (!b.disabled) b.click();`);
      return [...service.state.items.values()].find((i) => i.body === text);
    }, 30_000);
    await waitFor(() => d.run<boolean>(`return document.querySelector(".attention") === null;`));
  });
});
