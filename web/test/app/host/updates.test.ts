import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { HostBridge } from "../../../src/shell/bridge";
import { copy } from "../../../src/copy";
import { initialState, type State } from "../../../src/core/state";

const persist = vi.hoisted(() => ({
  flushDraftSave: vi.fn(async () => {}),
  save: vi.fn(async (_state: unknown, _cursor: number) => {}),
}));
vi.mock("../../../src/core/persist", () => persist);

import {
  CHECK_INTERVAL_MS,
  checkForUpdate,
  installAvailableUpdate,
  isUpdateInstalling,
  prepareForUpdate,
  relaunchApp,
  setUpdateDeps,
  watchForUpdates,
  type UpdateState,
} from "../../../src/app/host/updates";

const MIN = 60_000;

// The shell's updater as the page sees it: one command log, scripted answers.
function fakeShell() {
  const calls: string[] = [];
  const answers: Record<string, (args?: Record<string, unknown>) => Promise<unknown>> = {
    "plugin:updater|check": async () => ({ rid: 7, version: "1.0.77", currentVersion: "1.0.76" }),
    "plugin:updater|download": async () => null,
    "plugin:updater|install": async () => null,
    "plugin:process|restart": async () => null,
  };
  const bridge: HostBridge = {
    invoke: async <T>(command: string, args?: Record<string, unknown>) => {
      calls.push(args ? `${command} ${JSON.stringify(args)}` : command);
      const answer = answers[command];
      if (!answer) throw `Command ${command} not found`;
      return (await answer(args)) as T;
    },
    listen: async () => () => {},
    emit: async () => {},
  };
  return { bridge, calls, answers };
}

let shell: ReturnType<typeof fakeShell>;
let states: UpdateState[];
const report = (s: UpdateState) => void states.push(s);
let target: EventTarget;

beforeEach(() => {
  vi.useFakeTimers();
  shell = fakeShell();
  states = [];
  target = new EventTarget();
  setUpdateDeps({
    bridge: () => shell.bridge,
    allowed: true,
    now: () => Date.now(),
    target,
    setInterval: (run, ms) => setInterval(run, ms),
    clearInterval: (h) => clearInterval(h as ReturnType<typeof setInterval>),
  });
  persist.save.mockReset().mockImplementation(async () => {});
  persist.flushDraftSave.mockReset().mockImplementation(async () => {});
});

afterEach(() => {
  vi.useRealTimers();
  setUpdateDeps();
});

const checks = () => shell.calls.filter((c) => c === "plugin:updater|check").length;

describe("checking", () => {
  it("downloads a newer version quietly and then stops checking", async () => {
    await checkForUpdate(report);
    expect(states).toEqual([
      { status: "downloading", version: "1.0.77" },
      { status: "ready", version: "1.0.77" },
    ]);
    expect(shell.calls).toEqual(["plugin:updater|check", 'plugin:updater|download {"rid":7}']);
    await checkForUpdate(report);
    expect(checks()).toBe(1);
  });

  it("shows nothing when current, and goes back to idle on any failure", async () => {
    shell.answers["plugin:updater|check"] = async () => null;
    await checkForUpdate(report);
    expect(states).toEqual([]);

    shell.answers["plugin:updater|check"] = async () => ({ rid: 8, version: "1.0.78" });
    shell.answers["plugin:updater|download"] = async () => {
      throw "The update's signature does not match it.";
    };
    await checkForUpdate(report);
    expect(states).toEqual([{ status: "downloading", version: "1.0.78" }, { status: "idle" }]);

    states = [];
    shell.answers["plugin:updater|check"] = async () => ({ rid: "x", version: 3 });
    await checkForUpdate(report);
    expect(states).toEqual([{ status: "idle" }]);
  });

  it("never asks anything outside the desktop host or when updates are off", async () => {
    for (const deps of [{ bridge: () => null }, { allowed: false }]) {
      setUpdateDeps({ bridge: () => shell.bridge, target, ...deps });
      const stop = watchForUpdates(report);
      await checkForUpdate(report);
      target.dispatchEvent(new Event("focus"));
      await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS * 2);
      stop();
    }
    expect(shell.calls).toEqual([]);
  });

  it("checks at start, every 6 hours and on focus at most every 15 minutes", async () => {
    shell.answers["plugin:updater|check"] = async () => null;
    const stop = watchForUpdates(report);
    await vi.advanceTimersByTimeAsync(0);
    expect(checks()).toBe(1);

    const focusAfter = async (ms: number) => {
      await vi.advanceTimersByTimeAsync(ms);
      target.dispatchEvent(new Event("focus"));
      await vi.advanceTimersByTimeAsync(0);
    };
    await focusAfter(10 * MIN);
    expect(checks()).toBe(1); // 10 minutes after the start check
    await focusAfter(10 * MIN);
    expect(checks()).toBe(2); // 20 minutes after it
    await focusAfter(10 * MIN);
    expect(checks()).toBe(2); // 10 minutes after the focus check
    // The 6-hour timer keeps its own schedule: the focus checks did not move it.
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS - 30 * MIN - 1);
    expect(checks()).toBe(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(checks()).toBe(3);

    stop();
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS);
    target.dispatchEvent(new Event("focus"));
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS * 2);
    expect(checks()).toBe(3);
  });

  it("lets no check overlap another", async () => {
    let release!: () => void;
    shell.answers["plugin:updater|check"] = () => new Promise((resolve) => (release = () => resolve(null)));
    const first = checkForUpdate(report);
    await checkForUpdate(report);
    release();
    await first;
    expect(checks()).toBe(1);
  });
});

describe("installing", () => {
  it("saves first, installs once however often it is pressed, and reports each step", async () => {
    await checkForUpdate(report);
    states = [];
    const order: string[] = [];
    const before = async () => {
      order.push(`prepare installing=${isUpdateInstalling()}`);
    };
    shell.answers["plugin:updater|install"] = async () => {
      order.push("install");
      return null;
    };
    const first = installAvailableUpdate(before, report);
    await installAvailableUpdate(before, report);
    await first;
    expect(order).toEqual(["prepare installing=true", "install"]);
    expect(states).toEqual([
      { status: "installing", version: "1.0.77" },
      { status: "installed", version: "1.0.77" },
    ]);
    expect(isUpdateInstalling()).toBe(false);
    // Installed: nothing left to install, and no check while the new version waits for a restart.
    await installAvailableUpdate(before, report);
    expect(order).toHaveLength(2);

    await relaunchApp();
    expect(shell.calls.at(-1)).toBe("plugin:process|restart");
  });

  it("keeps the download after a failed save or install, so pressing again retries without a new download", async () => {
    await checkForUpdate(report);
    states = [];
    await installAvailableUpdate(async () => {
      throw new Error(copy.core.updateWorkChanged);
    }, report);
    shell.answers["plugin:updater|install"] = async () => {
      throw "The update could not be installed: its folder cannot be written (Permission denied).";
    };
    await installAvailableUpdate(async () => {}, report);
    shell.answers["plugin:updater|install"] = async () => {
      throw "";
    };
    await installAvailableUpdate(async () => {}, report);
    shell.answers["plugin:updater|install"] = async () => null;
    await installAvailableUpdate(async () => {}, report);

    expect(states.filter((s) => s.status !== "installing")).toEqual([
      { status: "ready", version: "1.0.77", error: copy.core.updateWorkChanged },
      {
        status: "ready",
        version: "1.0.77",
        error: "The update could not be installed: its folder cannot be written (Permission denied).",
      },
      { status: "ready", version: "1.0.77", error: copy.core.updateInstallFailed },
      { status: "installed", version: "1.0.77" },
    ]);
    expect(shell.calls.filter((c) => c.startsWith("plugin:updater|download"))).toHaveLength(1);
  });

  it("through the package manager: a refused install says to update with it and keeps the download for a retry", async () => {
    shell.answers["plugin:updater|check"] = async () => ({ rid: 9, version: "1.0.77", install: "package" });
    await checkForUpdate(report);
    states = [];
    await installAvailableUpdate(async () => {
      throw new Error(copy.core.updateWorkChanged);
    }, report);
    shell.answers["plugin:updater|install"] = async () => {
      throw "The update was not installed: the system did not allow it.";
    };
    await installAvailableUpdate(async () => {}, report);
    shell.answers["plugin:updater|install"] = async () => null;
    await installAvailableUpdate(async () => {}, report);
    expect(states.filter((s) => s.status !== "installing")).toEqual([
      { status: "ready", version: "1.0.77", error: copy.core.updateWorkChanged },
      { status: "ready", version: "1.0.77", error: copy.core.updateNotHandedOver },
      { status: "installed", version: "1.0.77" },
    ]);
    expect(shell.calls.filter((c) => c.startsWith("plugin:updater|download"))).toHaveLength(1);
  });

  it.each([
    ["only the package manager", "manual", "package-manager"],
    ["only whoever installed this copy", "reinstall", "reinstall"],
  ])("where %s can install it, tells of the version and downloads and installs nothing", async (_, install, manual) => {
    shell.answers["plugin:updater|check"] = async () => ({ rid: 9, version: "1.0.77", install });
    await checkForUpdate(report);
    await installAvailableUpdate(async () => {}, report);
    await checkForUpdate(report);
    expect(states).toEqual([{ status: "ready", version: "1.0.77", manual }]);
    expect(shell.calls).toEqual(["plugin:updater|check"]);
  });

  it("rejects a restart that fails", async () => {
    shell.answers["plugin:process|restart"] = async () => {
      throw "Orvanet could not restart.";
    };
    await expect(relaunchApp()).rejects.toBe("Orvanet could not restart.");
  });
});

describe("prepareForUpdate", () => {
  function storeOf(state: State) {
    let current = state;
    return {
      get: () => current,
      change: () => (current = { ...current, cursor: current.cursor + 1 }),
    };
  }

  it("flushes the draft, saves the record with its cursor and resolves when it stayed unchanged", async () => {
    const store = storeOf({ ...initialState(), cursor: 41 });
    const record = store.get();
    await prepareForUpdate(store);
    expect(persist.flushDraftSave).toHaveBeenCalledWith(store.get);
    expect(persist.save).toHaveBeenCalledTimes(1);
    expect(persist.save).toHaveBeenCalledWith(record, 41);
  });

  it("saves again when a background change lands during the save, and fails only when it keeps changing", async () => {
    const store = storeOf({ ...initialState(), cursor: 1 });
    persist.save.mockImplementationOnce(async () => void store.change());
    await prepareForUpdate(store);
    expect(persist.save).toHaveBeenCalledTimes(2);
    expect(persist.save.mock.calls[1]![0]).toBe(store.get());

    persist.save.mockReset().mockImplementation(async () => void store.change());
    await expect(prepareForUpdate(store)).rejects.toThrow(copy.core.updateWorkChanged);
  });

  it("passes a failed save on and never installs after it", async () => {
    const store = storeOf(initialState());
    persist.save.mockRejectedValue(new Error("This device could not save your changes."));
    await expect(prepareForUpdate(store)).rejects.toThrow("This device could not save your changes.");
    persist.flushDraftSave.mockRejectedValue(new Error(copy.core.draftWorkspaceChanged));
    await expect(prepareForUpdate(store)).rejects.toThrow(copy.core.draftWorkspaceChanged);
  });
});
