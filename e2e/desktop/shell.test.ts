// The real shell with a recording desktop: the tray, the Box shortcut, close-to-tray, a second launch and toasts.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readlinkSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { Driver, noEarlierInstance, PROGRAM, startProgram } from "./harness";
import { ChordHolder, FakeDesktop, isMinimised, isViewable, visibleWindow, waitFor, xdotool } from "./fake-desktop";

interface Heard {
  box: number;
  toasts: { tag: string | null; action: string | null }[];
  links: string[][];
}

describe("the shell on a desktop", () => {
  let desktop: FakeDesktop;
  let driver: Driver | undefined;

  beforeAll(async () => {
    desktop = await FakeDesktop.start(true);
  });
  afterAll(async () => {
    await desktop?.stop();
  });
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
    // The next start needs the chord back: wait until this instance has left the bus.
    await waitFor(() => desktop.tray().length === 0);
  });

  // Starts the program under WebDriver and makes the page record what the shell sends it.
  async function launch(): Promise<{ window: string; heard: () => Promise<Heard> }> {
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    await driver.run(`
      const ipc = window.__ORVANET_IPC__;
      window.__heard = { box: 0, toasts: [], links: [] };
      await ipc.listen("open-box", () => window.__heard.box++);
      await ipc.listen("notification-open", (e) => window.__heard.toasts.push(e.payload));
      await ipc.listen("deep-link://new-url", (e) => window.__heard.links.push(e.payload));`);
    let window: string | undefined;
    await waitFor(() => Boolean((window = visibleWindow("Orvanet"))) && desktop.tray().length === 1);
    const d = driver;
    return { window: window!, heard: () => d.run<Heard>(`return window.__heard;`) };
  }
  async function until(heard: () => Promise<Heard>, test: (h: Heard) => boolean): Promise<Heard> {
    let last: Heard | undefined;
    const deadline = Date.now() + 20_000;
    for (;;) {
      last = await heard();
      if (test(last)) return last;
      if (Date.now() > deadline) throw new Error(`not heard in time: ${JSON.stringify(last)}`);
      await new Promise((r) => setTimeout(r, 150));
    }
  }
  function closeWithAltF4(window: string) {
    xdotool("windowactivate", "--sync", window);
    xdotool("key", "alt+F4");
  }
  async function notify(args: Record<string, unknown>): Promise<string | null> {
    return driver!.run<string | null>(
      `return await window.__ORVANET_IPC__.invoke("notify_native", args[0]).then(() => null, (e) => String(e));`,
      args,
    );
  }

  it("the tray icon has id orvanet and exactly the three menu items; a click on the icon itself does nothing", async () => {
    const { window, heard } = await launch();
    const [icon] = desktop.tray();
    expect(icon.properties.Id).toBe("orvanet");
    expect(icon.properties.Status).toBe("Active");
    expect(icon.properties.Title).toBe("Orvanet");
    // The tray host reads the image by name from the icon's own theme folder, in the session's runtime folder.
    const folder = String(icon.properties.IconThemePath);
    expect(dirname(folder)).toBe(process.env.XDG_RUNTIME_DIR);
    expect(existsSync(join(folder, `${String(icon.properties.IconName)}.png`))).toBe(true);
    expect(icon.menu.map((m) => [m.label, m.enabled, m.visible, m.type, m.shortcut, m.children])).toEqual([
      ["Write something", true, true, "standard", null, 0],
      ["Show my queue", true, true, "standard", null, 0],
      ["Quit Orvanet", true, true, "standard", null, 0],
    ]);

    closeWithAltF4(window);
    await waitFor(() => !isViewable(window));
    desktop.activateTray();
    // "Show my queue" raises the window and sends nothing; had the icon click done anything, it would show first.
    desktop.clickTray("Show my queue");
    await waitFor(() => isViewable(window));
    expect((await heard()).box).toBe(0);
  });

  it("Ctrl+Shift+Space restores a minimised window and the page hears open-box once, however long it is held", async () => {
    const { window, heard } = await launch();
    xdotool("windowminimize", "--sync", window);
    await waitFor(() => isMinimised(window));

    xdotool("keydown", "ctrl+shift+space");
    await new Promise((r) => setTimeout(r, 1000)); // auto-repeat fires meanwhile
    xdotool("keyup", "space");
    xdotool("keyup", "ctrl+shift");
    await until(heard, (h) => h.box >= 1);
    await waitFor(() => !isMinimised(window) && isViewable(window));

    // One more press: whatever the held keys had produced would arrive before it.
    xdotool("key", "ctrl+shift+space");
    expect((await until(heard, (h) => h.box >= 2)).box).toBe(2);
  });

  it("the close button hides the window, the program and its tray and shortcut stay, and Write something brings it back", async () => {
    const { window, heard } = await launch();
    closeWithAltF4(window);
    await waitFor(() => !isViewable(window));
    expect(desktop.tray()).toHaveLength(1);

    desktop.clickTray("Write something");
    await waitFor(() => isViewable(window));
    expect((await until(heard, (h) => h.box >= 1)).box).toBe(1);

    closeWithAltF4(window);
    await waitFor(() => !isViewable(window));
    xdotool("key", "ctrl+shift+space");
    await waitFor(() => isViewable(window));
    expect((await until(heard, (h) => h.box >= 2)).box).toBe(2);
  });

  it("a second launch with a sign-in link hands it over, raises the hidden window and ends with status 0", async () => {
    const { window, heard } = await launch();
    closeWithAltF4(window);
    await waitFor(() => !isViewable(window));

    const link = "orvanet://auth/callback?code=abc&state=xyz";
    const second = spawnSync(PROGRAM, [link], { timeout: 30_000, env: { ...process.env, ORVANET_PERF: undefined } });
    expect(second.status).toBe(0);
    expect((await until(heard, (h) => h.links.length >= 1)).links).toEqual([[link]]);
    await waitFor(() => isViewable(window));

    // Without arguments: only the window is raised.
    closeWithAltF4(window);
    await waitFor(() => !isViewable(window));
    expect(spawnSync(PROGRAM, [], { timeout: 30_000, env: { ...process.env, ORVANET_PERF: undefined } }).status).toBe(
      0,
    );
    await waitFor(() => isViewable(window));
    expect((await heard()).links).toHaveLength(1);
  });

  it("toasts: a call toast's decline leaves the window alone, a body click raises it; each reaches the page", async () => {
    const { window, heard } = await launch();
    const before = desktop.notifications().length;
    expect(
      await notify({
        title: "Ana <b>&</b>",
        body: "x < y & 'z'",
        tag: "call:tk_1",
        answer: "Answer",
        decline: "Decline",
      }),
    ).toBeNull();
    expect(await notify({ title: "Ben", body: "Hello", tag: "talk:tk_2", answer: "Answer", decline: null })).toBeNull();
    expect(await notify({ title: "Ben", body: "Again", tag: "talk:tk_2" })).toBeNull();
    const [call, plain, again] = desktop.notifications().slice(before);

    expect(call.app_name).toBe("Orvanet");
    expect(call.hints["desktop-entry"]).toBe("com.orvanet.app.devel"); // run from the build folder
    expect(call.summary).toBe("Ana <b>&</b>");
    expect(call.body).toBe("x &lt; y &amp; &#39;z&#39;"); // this server reads markup in bodies
    expect(call.actions).toEqual(["default", "Open", "answer", "Answer", "decline", "Decline"]);
    expect(call.hints["suppress-sound"]).toBe(true);
    expect(call.hints["sound-name"]).toBeUndefined();
    expect(call.expire_timeout).toBeGreaterThan(0);

    // An answer label without a decline label makes a plain toast.
    expect(plain.actions).toEqual(["default", "Open"]);
    expect(plain.hints["sound-name"]).toBe("message-new-instant");
    expect(plain.hints["suppress-sound"]).toBeUndefined();
    expect(plain.expire_timeout).toBe(-1);
    // The same tag replaces nothing.
    expect(again.replaces_id).toBe(0);
    expect(again.id).not.toBe(plain.id);

    closeWithAltF4(window);
    await waitFor(() => !isViewable(window));
    desktop.invokeAction(call.id, "decline");
    expect((await until(heard, (h) => h.toasts.length >= 1)).toasts).toEqual([{ tag: "call:tk_1", action: "decline" }]);
    await new Promise((r) => setTimeout(r, 500)); // a raise would be under way by now
    expect(isViewable(window)).toBe(false);

    desktop.invokeAction(plain.id, "default");
    expect((await until(heard, (h) => h.toasts.length >= 2)).toasts[1]).toEqual({ tag: "talk:tk_2", action: null });
    await waitFor(() => isViewable(window));
  });

  it("a notification the server refuses answers notify_native with the server's sentence", async () => {
    await launch();
    desktop.setRefusal("Notifications are switched off for Orvanet.");
    try {
      expect(await notify({ title: "t", body: "b" })).toBe("Notifications are switched off for Orvanet.");
    } finally {
      desktop.setRefusal("");
    }
  });

  it("Quit Orvanet ends the program with status 0 while its window is hidden", async () => {
    const run = await startProgram([], { ORVANET_PERF: undefined });
    try {
      let window: string | undefined;
      await waitFor(() => Boolean((window = visibleWindow("Orvanet"))) && desktop.tray().length === 1);
      closeWithAltF4(window!);
      await waitFor(() => !isViewable(window!));
      desktop.clickTray("Quit Orvanet");
      expect(await run.exited).toBe(0);
    } finally {
      await run.stop();
    }
  });

  it("Ctrl+W closes the window to the tray as its close does, and Ctrl+Q quits as Quit Orvanet does", async () => {
    const run = await startProgram([], { ORVANET_PERF: undefined });
    try {
      let window: string | undefined;
      await waitFor(() => Boolean((window = visibleWindow("Orvanet"))) && desktop.tray().length === 1);
      xdotool("windowactivate", "--sync", window!);
      xdotool("key", "ctrl+w");
      await waitFor(() => !isViewable(window!));
      expect(desktop.tray()).toHaveLength(1);
      desktop.clickTray("Show my queue");
      await waitFor(() => isViewable(window!));
      xdotool("windowactivate", "--sync", window!);
      xdotool("key", "ctrl+q");
      expect(await run.exited).toBe(0);
    } finally {
      await run.stop();
    }
  });

  it("does not start while another program holds Ctrl+Shift+Space, and says so in the desktop's language", async () => {
    const holder = await ChordHolder.start();
    try {
      expect(holder.held).toBe(true);
      const before = desktop.notifications().length;
      const run = await startProgram([], { ORVANET_PERF: undefined, LANGUAGE: "de_AT:de", LANG: "de_AT.UTF-8" });
      const code = await run.exited;
      expect(code).not.toBe(0);
      expect(run.stderr.join("")).toContain("Ctrl+Shift+Space is already in use by another program");
      expect(desktop.tray()).toHaveLength(0);
      expect(visibleWindow("Orvanet")).toBeUndefined();
      expect(
        desktop
          .notifications()
          .slice(before)
          .map((n) => [n.summary, n.body]),
      ).toEqual([
        [
          "Orvanet konnte nicht starten",
          "Ein anderes Programm verwendet das Tastenkürzel Strg+Umschalt+Leertaste. Schließe dieses Programm und starte Orvanet dann erneut.",
        ],
      ]);
    } finally {
      await holder.stop();
    }
  });

  it("started with its standard output closed, in a fresh profile, it starts and Quit Orvanet ends it", async () => {
    await noEarlierInstance();
    const profile = mkdtempSync(join(tmpdir(), "orvanet-profile-"));
    const child = spawn("bash", ["-c", 'exec "$0" >&-', PROGRAM], {
      env: {
        ...process.env,
        ORVANET_PERF: undefined,
        // Asked of nobody: no child process takes a descriptor before the display connection does.
        ORVANET_PAINTING: "cpu",
        XDG_DATA_HOME: join(profile, "data"),
        XDG_CONFIG_HOME: join(profile, "config"),
        XDG_CACHE_HOME: join(profile, "cache"),
      },
      stdio: ["ignore", "ignore", "ignore"],
    });
    const exited = new Promise<number | null>((res) => child.on("exit", (c) => res(c)));
    try {
      await waitFor(() => Boolean(visibleWindow("Orvanet")) && desktop.tray().length === 1, 40_000);
      // Whatever it opened first did not take the closed descriptor, so its start line went nowhere.
      expect(readlinkSync(`/proc/${child.pid}/fd/1`)).toBe("/dev/null");
      desktop.clickTray("Quit Orvanet");
      expect(await Promise.race([exited, new Promise((r) => setTimeout(() => r("still running"), 15_000))])).toBe(0);
    } finally {
      if (child.exitCode === null) child.kill("SIGKILL");
      rmSync(profile, { recursive: true, force: true });
    }
  });
});
