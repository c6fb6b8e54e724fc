import { beforeEach, describe, expect, it, vi } from "vitest";
import { isStaleBundle } from "../../../src/shell/stale-error";

type StaleModule = typeof import("../../../src/app/host/stale-bundle");

const NOW = Date.UTC(2025, 0, 6, 9, 0, 0);

async function install(setup: Partial<Parameters<StaleModule["setStaleBundleDeps"]>[0]> = {}) {
  vi.resetModules();
  const stale = await import("../../../src/app/host/stale-bundle");
  const reload = vi.fn();
  let now = NOW;
  stale.setStaleBundleDeps({ now: () => now, reload, storage: () => sessionStorage, ...setup });
  stale.installStaleBundleReload();
  stale.installStaleBundleReload();
  const fail = () => {
    const event = new Event(stale.PRELOAD_ERROR_EVENT, { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  };
  return { stale, reload, fail, later: (ms: number) => (now += ms) };
}

beforeEach(() => sessionStorage.clear());

describe("a lazily loaded part that cannot be loaded", () => {
  it("reloads once, not again within a minute, and again after it", async () => {
    const { reload, fail, later } = await install();
    expect(fail()).toBe(true);
    expect(sessionStorage.getItem("orvanet.stale-reload")).toBe(String(NOW));
    later(59_999);
    expect(fail()).toBe(false);
    later(1);
    expect(fail()).toBe(true);
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["a joined call", { callSession: () => ({ active: { id: "tk_1" }, recorded: null }) }],
    ["a recorded call still to send", { callSession: () => ({ active: null, recorded: { id: "tk_1" } }) }],
    ["a meeting recording", { meetingState: () => ({ phase: "recording" }) }],
  ])("leaves the error to the caller during %s", async (_, setup) => {
    const { reload, fail } = await install(setup);
    expect(fail()).toBe(false);
    expect(reload).not.toHaveBeenCalled();
  });

  it("reads an unreadable stamp as none", async () => {
    sessionStorage.setItem("orvanet.stale-reload", "soon");
    const { reload, fail } = await install();
    expect(fail()).toBe(true);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("does not reload when the stamp cannot be kept, so a missing part cannot loop", async () => {
    const broken = {
      getItem: () => null,
      setItem: () => {
        throw new DOMException("blocked", "SecurityError");
      },
    } as unknown as Storage;
    const { reload, fail } = await install({ storage: () => broken });
    expect(fail()).toBe(false);
    expect(reload).not.toHaveBeenCalled();
  });
});

describe("telling a stale part from other errors", () => {
  it.each<[unknown, boolean]>([
    [new TypeError("Failed to fetch dynamically imported module: https://x/assets/a.js"), true],
    [new TypeError("Importing a module script failed."), true],
    [new Error("error loading dynamically imported module"), true],
    [new Error("Unable to preload CSS for /assets/a.css"), true],
    ["Failed to fetch dynamically imported module", true],
    [{ message: "IMPORTING A MODULE SCRIPT FAILED" }, true],
    [new Error("Failed to fetch"), false],
    [new Error("The call ended."), false],
    [null, false],
    [undefined, false],
  ])("%s is stale: %s", (error, stale) => {
    expect(isStaleBundle(error)).toBe(stale);
  });
});
