import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { HostBridge } from "../../src/shell/bridge";

type ThemeModule = typeof import("../../src/shell/theme");

// The system's dark-scheme preference, switchable by the test.
function fakeSystem(dark: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    matches: dark,
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  };
  window.matchMedia = vi.fn(() => query) as unknown as typeof window.matchMedia;
  return {
    set(next: boolean) {
      query.matches = next;
      for (const listener of listeners) listener();
    },
  };
}

// A shell that records set_theme requests; `hold` keeps the next one waiting until released.
function fakeShell() {
  const sent: unknown[] = [];
  const waiting: (() => void)[] = [];
  let holdNext = false;
  let refuseNext = false;
  const bridge: HostBridge = {
    async invoke(command, args) {
      if (command !== "plugin:window|set_theme") throw `Command ${command} not found`;
      sent.push(args?.theme);
      if (holdNext) {
        holdNext = false;
        await new Promise<void>((resolve) => waiting.push(resolve));
      }
      if (refuseNext) {
        refuseNext = false;
        throw "The theme could not be changed.";
      }
      return null as never;
    },
    listen: async () => () => {},
    emit: async () => {},
  };
  return {
    bridge,
    sent,
    hold: () => (holdNext = true),
    refuse: () => (refuseNext = true),
    release: () => waiting.shift()?.(),
  };
}

async function loadTheme(shell: HostBridge | null = null): Promise<ThemeModule> {
  vi.resetModules();
  const bridge = await import("../../src/shell/bridge");
  bridge.setHostBridge(shell);
  return import("../../src/shell/theme");
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const applied = () => [document.documentElement.getAttribute("data-theme"), document.documentElement.style.colorScheme];

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
  document.documentElement.style.colorScheme = "";
});
afterEach(() => vi.restoreAllMocks());

const STORED: [string | null, boolean, "light" | "dark" | "system", "light" | "dark"][] = [
  [null, false, "system", "light"],
  [null, true, "system", "dark"],
  ["system", true, "system", "dark"],
  ["dark", false, "dark", "dark"],
  ["light", true, "light", "light"],
  ["DARK", true, "system", "dark"],
  ["garbage", false, "system", "light"],
];

describe("the saved preference", () => {
  it.each(STORED)(
    "stored %j with a dark system %j reads as %s and paints %s",
    async (stored, dark, preference, theme) => {
      fakeSystem(dark);
      if (stored !== null) localStorage.setItem("orvanet.theme", stored);
      const { initializeTheme, getThemePreference, themePreference } = await loadTheme();
      expect(themePreference(stored)).toBe(preference);
      initializeTheme();
      expect(getThemePreference()).toBe(preference);
      expect(applied()).toEqual([theme, theme]);
    },
  );

  it.each(STORED)(
    "the first-paint script agrees: stored %j, dark system %j",
    async (stored, dark, _preference, theme) => {
      fakeSystem(dark);
      if (stored !== null) localStorage.setItem("orvanet.theme", stored);
      new Function(readFileSync(resolve(__dirname, "../../public/theme-init.js"), "utf8"))();
      expect(applied()).toEqual([theme, theme]);
    },
  );

  it("counts blocked storage as no choice", async () => {
    fakeSystem(true);
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("blocked", "SecurityError");
    });
    const { initializeTheme, getThemePreference } = await loadTheme();
    initializeTheme();
    expect(getThemePreference()).toBe("system");
    expect(applied()).toEqual(["dark", "dark"]);
  });
});

describe("changing the theme", () => {
  it('stores the text itself, "system" included, and tells the listeners', async () => {
    fakeSystem(false);
    const theme = await loadTheme();
    const heard = vi.fn();
    const stop = theme.subscribeTheme(heard);
    expect(theme.setThemePreference("dark")).toBe(true);
    expect(localStorage.getItem("orvanet.theme")).toBe("dark");
    expect(applied()).toEqual(["dark", "dark"]);
    expect(theme.setThemePreference("system")).toBe(true);
    expect(localStorage.getItem("orvanet.theme")).toBe("system");
    expect(theme.themePreference(localStorage.getItem("orvanet.theme"))).toBe("system");
    expect(applied()).toEqual(["light", "light"]);
    stop();
    theme.setThemePreference("dark");
    expect(heard).toHaveBeenCalledTimes(3); // initialising, dark, system
  });

  it("switches the page even when the choice cannot be stored", async () => {
    fakeSystem(false);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    const theme = await loadTheme();
    expect(theme.setThemePreference("dark")).toBe(false);
    expect(theme.getThemePreference()).toBe("dark");
    expect(applied()).toEqual(["dark", "dark"]);
  });

  it('follows the system only while the preference is "system"', async () => {
    const system = fakeSystem(false);
    const theme = await loadTheme();
    theme.initializeTheme();
    system.set(true);
    expect(applied()).toEqual(["dark", "dark"]);
    theme.setThemePreference("light");
    system.set(false);
    system.set(true);
    expect(applied()).toEqual(["light", "light"]);
  });

  it('takes another window\'s change, and a cleared storage as "system"', async () => {
    fakeSystem(false);
    const theme = await loadTheme();
    theme.setThemePreference("light");
    localStorage.setItem("orvanet.theme", "dark");
    window.dispatchEvent(
      new StorageEvent("storage", { key: "orvanet.theme", newValue: "dark", storageArea: localStorage }),
    );
    expect(theme.getThemePreference()).toBe("dark");
    window.dispatchEvent(
      new StorageEvent("storage", { key: "orvanet.language", newValue: "de", storageArea: localStorage }),
    );
    expect(theme.getThemePreference()).toBe("dark");
    localStorage.clear();
    window.dispatchEvent(new StorageEvent("storage", { key: null, storageArea: localStorage }));
    expect(theme.getThemePreference()).toBe("system");
    expect(applied()).toEqual(["light", "light"]);
  });
});

describe("the desktop window's theme", () => {
  it("sends one request at a time, each with the preference current when it starts", async () => {
    fakeSystem(false);
    const shell = fakeShell();
    const theme = await loadTheme(shell.bridge);
    shell.hold();
    theme.initializeTheme();
    await settle();
    theme.setThemePreference("dark");
    theme.setThemePreference("light");
    await settle();
    expect(shell.sent).toEqual([null]);
    shell.release();
    await settle();
    // The last change wins; "system" sends no value so that the window follows the desktop.
    expect(shell.sent).toEqual([null, "light", "light"]);
  });

  it("treats a refusal as not available and goes on", async () => {
    fakeSystem(false);
    const shell = fakeShell();
    const theme = await loadTheme(shell.bridge);
    shell.refuse();
    theme.initializeTheme();
    await settle();
    theme.setThemePreference("dark");
    await settle();
    expect(shell.sent).toEqual([null, "dark"]);
    expect(applied()).toEqual(["dark", "dark"]);
  });

  it("asks nothing outside the desktop shell", async () => {
    fakeSystem(false);
    const theme = await loadTheme(null);
    expect(theme.setThemePreference("dark")).toBe(true);
    expect(applied()).toEqual(["dark", "dark"]);
  });
});
