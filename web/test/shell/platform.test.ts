import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { HostBridge, ShellEvent } from "../../src/shell/bridge";

type Handler = (event: ShellEvent) => void;
type Answer = unknown | ((args: Record<string, unknown> | undefined) => unknown);

// A shell that records every call and answers from a script; a thrown or rejected answer is a refusal.
class FakeShell implements HostBridge {
  calls: { command: string; args?: Record<string, unknown> }[] = [];
  emitted: { event: string; payload: unknown }[] = [];
  listeners = new Map<string, Set<Handler>>();
  listenCalls: string[] = [];
  answers = new Map<string, Answer>([
    ["plugin:notification|is_permission_granted", true],
    ["notify_native", null],
    ["plugin:notification|notify", null],
  ]);

  answer(command: string, value: Answer): this {
    this.answers.set(command, value);
    return this;
  }
  refuse(command: string, sentence: string): this {
    return this.answer(command, () => {
      throw sentence;
    });
  }
  async invoke<T>(command: string, args?: Record<string, unknown>): Promise<T> {
    this.calls.push(args === undefined ? { command } : { command, args });
    if (!this.answers.has(command)) throw `Command ${command} not found`;
    const a = this.answers.get(command);
    return (typeof a === "function" ? (a as (x: unknown) => unknown)(args) : a) as T;
  }
  async listen<T>(event: string, handler: (e: ShellEvent<T>) => void) {
    this.listenCalls.push(event);
    const set = this.listeners.get(event) ?? new Set<Handler>();
    set.add(handler as Handler);
    this.listeners.set(event, set);
    return () => set.delete(handler as Handler);
  }
  async emit(event: string, payload?: unknown) {
    this.emitted.push({ event, payload });
  }
  // The shell sends an event to the page.
  send(event: string, payload: unknown): void {
    for (const h of this.listeners.get(event) ?? []) h({ event, payload });
  }
  commands(): string[] {
    return this.calls.map((c) => c.command);
  }
}

const WINDOWS_UA = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/605.1.15 (KHTML, like Gecko)";
const MAC_UA = "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 (KHTML, like Gecko)";

async function load(host: { shell?: FakeShell | null; ua?: string; phone?: "ios" | "android" } = {}) {
  vi.resetModules();
  Object.defineProperty(window.navigator, "userAgent", { value: host.ua ?? WINDOWS_UA, configurable: true });
  window.Capacitor = host.phone ? { isNativePlatform: () => true, getPlatform: () => host.phone! } : undefined;
  const bridge = await import("../../src/shell/bridge");
  bridge.setHostBridge(host.shell ?? null);
  return import("../../src/shell/platform");
}

function heardClicks(mod: { NOTIFICATION_OPEN: string }) {
  const heard: unknown[] = [];
  const listener = (e: Event) => heard.push((e as CustomEvent).detail);
  window.addEventListener(mod.NOTIFICATION_OPEN, listener);
  cleanups.push(() => window.removeEventListener(mod.NOTIFICATION_OPEN, listener));
  return heard;
}

const cleanups: (() => void)[] = [];
afterEach(() => {
  cleanups.splice(0).forEach((c) => c());
  // Modules of earlier tests keep hearing focus; one focus with nobody listening clears what they remember.
  window.dispatchEvent(new Event("focus"));
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("the host description", () => {
  it.each([
    [
      "the desktop shell on Windows",
      { shell: new FakeShell(), ua: WINDOWS_UA },
      [true, false, "windows", "Ctrl+Shift+Space"],
    ],
    ["the desktop shell on a Mac", { shell: new FakeShell(), ua: MAC_UA }, [true, false, "macos", "⌘⇧Space"]],
    ["a plain browser", { ua: WINDOWS_UA }, [false, false, "web", "Ctrl+Shift+Space"]],
    ["a plain browser on a Mac", { ua: MAC_UA }, [false, false, "web", "⌘⇧Space"]],
    ["the phone shell on iOS", { phone: "ios" as const }, [false, true, "ios", "Ctrl+Shift+Space"]],
    ["the phone shell on Android", { phone: "android" as const }, [false, true, "android", "Ctrl+Shift+Space"]],
  ])("describes %s", async (_name, host, expected) => {
    const { platform } = await load(host);
    expect([platform.isDesktop, platform.isMobileApp, platform.name, platform.boxShortcut]).toEqual(expected);
  });
});

describe("outside the desktop", () => {
  it("signalReady, signalFirstRender and onOpenBox resolve at once and change nothing", async () => {
    const mod = await load({ shell: null });
    await expect(mod.signalReady()).resolves.toBeUndefined();
    await expect(mod.signalFirstRender()).resolves.toBeUndefined();
    const unsubscribe = await mod.onOpenBox(() => {
      throw new Error("never called");
    });
    expect(() => unsubscribe()).not.toThrow();
  });

  it("a browser without notifications is unavailable and shows nothing", async () => {
    const mod = await load({ shell: null });
    vi.stubGlobal("Notification", undefined);
    await expect(mod.notificationPermission(true)).resolves.toBe("unavailable");
    await expect(mod.notify("t", "b")).resolves.toBeUndefined();
  });

  it("a browser notification carries the tag and its click focuses, closes and reports it", async () => {
    const mod = await load({ shell: null });
    const shown: { title: string; options: NotificationOptions; close: () => void; onclick: (() => void) | null }[] =
      [];
    class PageNotification {
      static permission = "granted";
      static requestPermission = vi.fn();
      onclick: (() => void) | null = null;
      close = vi.fn();
      constructor(
        public title: string,
        public options: NotificationOptions,
      ) {
        shown.push(this);
      }
    }
    vi.stubGlobal("Notification", PageNotification);
    const focus = vi.spyOn(window, "focus").mockImplementation(() => {});
    const heard = heardClicks(mod);
    await mod.notify("Ana", "Hello", undefined, "talk:tk_1");
    expect(shown.map((n) => [n.title, n.options])).toEqual([["Ana", { body: "Hello", tag: "talk:tk_1" }]]);
    shown[0]!.onclick!();
    expect(focus).toHaveBeenCalled();
    expect(shown[0]!.close).toHaveBeenCalled();
    expect(heard).toEqual([{ tag: "talk:tk_1", action: null }]);
    expect(PageNotification.requestPermission).not.toHaveBeenCalled();
  });

  it("the phone shell asks the push module and shows nothing itself", async () => {
    const mod = await load({ phone: "android" });
    const asked: boolean[] = [];
    mod.setPlatformDeps({ mobilePushPermission: async (request) => (asked.push(request), "granted") });
    await expect(mod.notificationPermission(true)).resolves.toBe("granted");
    mod.setPlatformDeps({ mobilePushPermission: async () => Promise.reject(new Error("no push")) });
    await expect(mod.notificationPermission()).resolves.toBe("unavailable");
    expect(asked).toEqual([true]);
  });
});

describe("on the desktop", () => {
  let shell: FakeShell;
  beforeEach(() => {
    shell = new FakeShell();
  });

  it("signalFirstRender and signalReady emit their events without a payload", async () => {
    const mod = await load({ shell });
    await mod.signalFirstRender();
    await mod.signalReady();
    expect(shell.emitted).toEqual([
      { event: "first-render", payload: undefined },
      { event: "ready", payload: undefined },
    ]);
  });

  it("onOpenBox calls the handler for each open-box until unsubscribed", async () => {
    const mod = await load({ shell });
    let opened = 0;
    const unsubscribe = await mod.onOpenBox(() => opened++);
    shell.send("open-box", null);
    shell.send("open-box", null);
    unsubscribe();
    shell.send("open-box", null);
    expect(opened).toBe(2);
  });

  describe("notificationPermission", () => {
    it.each([
      ["true", true, "granted"],
      ['"granted"', "granted", "granted"],
      ["false", false, "not-granted"],
      ['"denied"', "denied", "not-granted"],
    ])("reads a shell answer of %s without asking", async (_n, answer, expected) => {
      const mod = await load({ shell: shell.answer("plugin:notification|is_permission_granted", answer) });
      await expect(mod.notificationPermission()).resolves.toBe(expected);
      expect(shell.commands()).toEqual(["plugin:notification|is_permission_granted"]);
    });

    it.each([
      ["the request answers granted", "granted", [false, false], "granted"],
      ["the shell says granted when asked again", "denied", [false, true], "granted"],
      ["neither says granted", "denied", [false, false], "not-granted"],
    ])("with a request: granted when %s", async (_n, requestAnswer, queries, expected) => {
      const answers = [...queries];
      shell.answer("plugin:notification|is_permission_granted", () => answers.shift());
      shell.answer("plugin:notification|request_permission", requestAnswer);
      const mod = await load({ shell });
      await expect(mod.notificationPermission(true)).resolves.toBe(expected);
      expect(shell.commands()).toContain("plugin:notification|request_permission");
    });

    it("a failing query rejects, and so does notify", async () => {
      const mod = await load({ shell: shell.refuse("plugin:notification|is_permission_granted", "broken") });
      await expect(mod.notificationPermission()).rejects.toBe("broken");
      await expect(mod.notify("t", "b")).rejects.toBe("broken");
    });
  });

  describe("notify", () => {
    it("without permission shows nothing and never asks for it", async () => {
      const mod = await load({ shell: shell.answer("plugin:notification|is_permission_granted", false) });
      await mod.notify("Ana", "Hello", () => ({ title: "x", body: "y" }), "talk:1");
      expect(shell.commands()).toEqual(["plugin:notification|is_permission_granted"]);
    });

    it("a latest-content function that returns null shows nothing", async () => {
      const mod = await load({ shell });
      await mod.notify("Ana", "Hello", () => null, "talk:1");
      expect(shell.commands()).not.toContain("notify_native");
      expect(shell.commands()).not.toContain("plugin:notification|notify");
    });

    it.each([
      ["a plain toast without tag", [undefined, undefined], { tag: null, answer: null, decline: null }],
      ["a tagged toast", ["talk:tk_1", undefined], { tag: "talk:tk_1", answer: null, decline: null }],
      [
        "a call toast",
        ["call:tk_2", { call: { answer: "Answer", decline: "Decline" } }],
        { tag: "call:tk_2", answer: "Answer", decline: "Decline" },
      ],
      ["an urgent batch", [undefined, { urgent: true }], { tag: null, answer: null, decline: null, urgent: true }],
      ["a batch that is not urgent", [undefined, { urgent: false }], { tag: null, answer: null, decline: null }],
    ] as const)("asks the shell for %s", async (_n, [tag, options], expected) => {
      const mod = await load({ shell });
      await mod.notify("Ana", "Hello", undefined, tag, options);
      const native = shell.calls.filter((c) => c.command === "notify_native");
      expect(native).toEqual([{ command: "notify_native", args: { title: "Ana", body: "Hello", ...expected } }]);
      expect(shell.commands()).not.toContain("plugin:notification|notify");
    });

    it("takes the latest content over the given title and body", async () => {
      const mod = await load({ shell });
      await mod.notify("old", "old", () => ({ title: "Ana (2)", body: "Two replies" }));
      expect(shell.calls.find((c) => c.command === "notify_native")?.args).toMatchObject({
        title: "Ana (2)",
        body: "Two replies",
      });
    });
  });

  describe("toast clicks", () => {
    it("are heard only once the page has shown a notification, and then re-dispatched with tag and action", async () => {
      const mod = await load({ shell });
      const heard = heardClicks(mod);
      shell.send("notification-open", { tag: "call:tk_1", action: "decline" });
      expect(heard).toEqual([]);

      await mod.notify("Ana", "calling", undefined, "call:tk_1", { call: { answer: "Answer", decline: "Decline" } });
      await mod.notify("Ana", "again", undefined, "call:tk_1");
      expect(shell.listenCalls.filter((e) => e === "notification-open")).toHaveLength(1);

      shell.send("notification-open", { tag: "call:tk_1", action: "decline" });
      shell.send("notification-open", { tag: "talk:tk_2", action: null });
      shell.send("notification-open", { tag: null, action: "answer" });
      shell.send("notification-open", { tag: 7, action: { evil: true } });
      shell.send("notification-open", null);
      expect(heard).toEqual([
        { tag: "call:tk_1", action: "decline" },
        { tag: "talk:tk_2", action: null },
        { tag: null, action: "answer" },
        { tag: null, action: null },
        { tag: null, action: null },
      ]);
    });
  });

  describe("when the shell has no native toast", () => {
    const start = new Date("2025-03-03T09:00:00.000Z").getTime();

    async function fallback(hasFocus: boolean) {
      shell.refuse("notify_native", "Command notify_native not found");
      const mod = await load({ shell });
      vi.useFakeTimers({ toFake: ["Date"] });
      vi.setSystemTime(start);
      vi.spyOn(document, "hasFocus").mockReturnValue(hasFocus);
      const heard = heardClicks(mod);
      await mod.notify("Ana", "Hello", undefined, "talk:tk_9");
      return { mod, heard };
    }
    function focusAt(msAfterShowing: number) {
      vi.setSystemTime(start + msAfterShowing);
      window.dispatchEvent(new Event("focus"));
    }

    it("shows it through the notification plug-in with the IM sound", async () => {
      await fallback(false);
      expect(shell.calls.filter((c) => c.command === "plugin:notification|notify")).toEqual([
        { command: "plugin:notification|notify", args: { options: { title: "Ana", body: "Hello", sound: "IM" } } },
      ]);
    });

    it("counts a focus 14 s later as its click, once", async () => {
      const { heard } = await fallback(false);
      focusAt(14_000);
      focusAt(14_500);
      expect(heard).toEqual([{ tag: "talk:tk_9", action: null }]);
    });

    it.each([
      ["a focus after 16 s", false, 16_000],
      ["a focus at exactly 15 s", false, 15_000],
      ["a notification shown while the window had focus", true, 1_000],
    ])("sends nothing for %s", async (_n, hasFocus, later) => {
      const { heard } = await fallback(hasFocus);
      focusAt(later);
      expect(heard).toEqual([]);
    });

    it("a later notification shown while focused forgets the earlier one", async () => {
      const { mod, heard } = await fallback(false);
      vi.spyOn(document, "hasFocus").mockReturnValue(true);
      await mod.notify("Ana", "Again", undefined, "talk:tk_9");
      focusAt(2_000);
      expect(heard).toEqual([]);
    });

    it("a refused plug-in notification leaves no click to count", async () => {
      shell.refuse("plugin:notification|notify", "notification.notify is not available");
      const { heard } = await fallback(false);
      focusAt(1_000);
      expect(heard).toEqual([]);
    });
  });
});
