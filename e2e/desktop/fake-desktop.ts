// The recording desktop (fake_desktop.py), a window manager and small X helpers for the shell's desktop tests.
import { execFileSync, spawn, spawnSync, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

// Debian's python3, which has the dbus and gi bindings (python3-dbus, python3-gi).
const PYTHON = "/usr/bin/python3";
const SERVER = resolve(__dirname, "fake_desktop.py");
export const HOLD_CHORD = resolve(__dirname, "../../build/desktop/hold_chord");

function waitForLine(child: ChildProcess, text: string, timeoutMs = 15_000): Promise<void> {
  return new Promise((res, rej) => {
    let seen = "";
    const timer = setTimeout(() => rej(new Error(`no "${text}" from ${child.spawnfile}: ${seen}`)), timeoutMs);
    child.stdout!.setEncoding("utf8");
    child.stdout!.on("data", (c: string) => {
      seen += c;
      if (seen.split("\n").includes(text)) {
        clearTimeout(timer);
        res();
      }
    });
    child.on("exit", (code) => {
      clearTimeout(timer);
      rej(new Error(`${child.spawnfile} ended (${code}): ${seen}`));
    });
  });
}

async function stopChild(child: ChildProcess | undefined): Promise<void> {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((r) => child.once("exit", r));
  child.kill("SIGTERM");
  await Promise.race([gone, new Promise((r) => setTimeout(r, 5000))]);
  if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
}

export interface Notification {
  id: number;
  app_name: string;
  app_icon: string;
  replaces_id: number;
  summary: string;
  body: string;
  actions: string[];
  hints: Record<string, unknown>;
  expire_timeout: number;
}

export interface TrayIcon {
  owner: string;
  path: string;
  properties: Record<string, unknown>;
  menu: {
    id: number;
    label: string;
    enabled: boolean;
    visible: boolean;
    type: string;
    shortcut: unknown;
    children: number;
  }[];
}

export class FakeDesktop {
  private constructor(
    private readonly server: ChildProcess,
    private readonly wm: ChildProcess | undefined,
    readonly dir: string,
  ) {}

  // Starts the recording desktop and, when `windowManager` is set, openbox (minimising and Alt+F4 need one). Without
  // `tray` no tray host runs, as on stock GNOME; with `portal` the settings portal answers the colour scheme.
  static async start(windowManager: boolean, options: { tray?: boolean; portal?: boolean } = {}): Promise<FakeDesktop> {
    const dir = mkdtempSync(join(tmpdir(), "orvanet-fake-desktop-"));
    const flags = [...(options.tray === false ? ["--no-tray"] : []), ...(options.portal ? ["--portal"] : [])];
    const server = spawn(PYTHON, [SERVER, dir, ...flags], { stdio: ["ignore", "pipe", "inherit"] });
    await waitForLine(server, "ready");
    let wm: ChildProcess | undefined;
    if (windowManager) {
      wm = spawn("openbox", ["--sm-disable"], { stdio: "ignore" });
      await new Promise((r) => setTimeout(r, 500));
    }
    return new FakeDesktop(server, wm, dir);
  }

  async stop(): Promise<void> {
    await stopChild(this.wm);
    await stopChild(this.server);
  }

  private call(method: string, ...args: string[]): string {
    return execFileSync(
      "gdbus",
      [
        "call",
        "--session",
        "--dest",
        "org.orvanet.TestDesktop",
        "--object-path",
        "/org/orvanet/TestDesktop",
        "--method",
        `org.orvanet.TestDesktop.${method}`,
        ...args,
      ],
      { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] },
    );
  }

  notifications(): Notification[] {
    const file = join(this.dir, "notifications.jsonl");
    if (!existsSync(file)) return [];
    return readFileSync(file, "utf8")
      .split("\n")
      .filter(Boolean)
      .map((l) => JSON.parse(l) as Notification);
  }

  // The badge updates docks heard: the desktop entry each names and its count.
  badges(): { uri: string; properties: Record<string, unknown> }[] {
    const file = join(this.dir, "launcher.jsonl");
    if (!existsSync(file)) return [];
    return readFileSync(file, "utf8")
      .split("\n")
      .filter(Boolean)
      .map((l) => JSON.parse(l) as { uri: string; properties: Record<string, unknown> });
  }

  invokeAction(id: number, key: string): void {
    this.call("InvokeAction", String(id), key);
  }

  setRefusal(sentence: string): void {
    this.call("SetRefusal", sentence);
  }

  tray(): TrayIcon[] {
    this.call("DumpTray");
    return JSON.parse(readFileSync(join(this.dir, "tray.json"), "utf8")) as TrayIcon[];
  }

  setColorScheme(scheme: 0 | 1 | 2): void {
    this.call("SetColorScheme", String(scheme));
  }

  clickTray(label: string): void {
    this.call("ClickTrayItem", label);
  }

  // A primary click on the icon; the refusal text when the icon does not take one.
  activateTray(): string | null {
    try {
      this.call("ActivateTray");
      return null;
    } catch (e) {
      return String((e as { stderr?: string }).stderr ?? e);
    }
  }
}

// The XSETTINGS daemon of a plain window-manager session (openbox, i3; XFCE's works the same way): it tells GTK
// programs their theme and whether dark is preferred, and they follow its changes while they run.
export class XSettings {
  private constructor(
    private readonly child: ChildProcess,
    private readonly file: string,
  ) {}

  static async start(settings: Record<string, string | number>): Promise<XSettings> {
    const file = join(mkdtempSync(join(tmpdir(), "orvanet-xsettings-")), "xsettingsd.conf");
    writeFileSync(file, XSettings.text(settings));
    const child = spawn("xsettingsd", ["--config", file], { stdio: ["ignore", "ignore", "pipe"] });
    let said = "";
    child.stderr!.setEncoding("utf8");
    child.stderr!.on("data", (c: string) => (said += c));
    // It takes the screen's settings selection at once, or ends saying why not.
    await new Promise((r) => setTimeout(r, 500));
    if (child.exitCode !== null) throw new Error(`xsettingsd ended (${child.exitCode}): ${said}`);
    return new XSettings(child, file);
  }

  private static text(settings: Record<string, string | number>): string {
    return Object.entries(settings)
      .map(([name, value]) => `${name} ${typeof value === "string" ? JSON.stringify(value) : value}\n`)
      .join("");
  }

  // Replaces the settings, as a settings tool does, and has the daemon announce them.
  set(settings: Record<string, string | number>): void {
    writeFileSync(this.file, XSettings.text(settings));
    this.child.kill("SIGHUP");
  }

  stop(): Promise<void> {
    return stopChild(this.child);
  }
}

export function xdotool(...args: string[]): string {
  return execFileSync("xdotool", args, { encoding: "utf8" });
}

// The visible top-level window titled exactly `title`.
export function visibleWindow(title: string): string | undefined {
  const found = spawnSync("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`], { encoding: "utf8" });
  return found.stdout.split("\n").filter(Boolean)[0];
}

export function isViewable(window: string): boolean {
  return /Map State:\s+IsViewable/.test(execFileSync("xwininfo", ["-id", window], { encoding: "utf8" }));
}

export function isMinimised(window: string): boolean {
  return /_NET_WM_STATE_HIDDEN/.test(spawnSync("xprop", ["-id", window, "_NET_WM_STATE"], { encoding: "utf8" }).stdout);
}

// Holds the chord through the X11 backend; resolves once the grab stands or is refused.
export class ChordHolder {
  readonly lines: string[] = [];
  private constructor(readonly child: ChildProcess) {}

  static async start(): Promise<ChordHolder> {
    const child = spawn(HOLD_CHORD, [], { stdio: ["ignore", "pipe", "inherit"] });
    const h = new ChordHolder(child);
    let buffer = "";
    child.stdout!.setEncoding("utf8");
    child.stdout!.on("data", (c: string) => {
      buffer += c;
      const parts = buffer.split("\n");
      buffer = parts.pop()!;
      h.lines.push(...parts);
    });
    await waitFor(() => h.lines.length > 0 || child.exitCode !== null);
    return h;
  }

  get held(): boolean {
    return this.lines[0] === "held";
  }

  async stop(): Promise<void> {
    await stopChild(this.child);
  }
}

export async function waitFor(condition: () => boolean, timeoutMs = 20_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error("condition not met in time");
    await new Promise((r) => setTimeout(r, 100));
  }
}
