// The controller mounted with fake timers and a fake service: the boot gate, "ready", and the effects' outcomes.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { harness, mountApp, type Mounted } from "../support/controller-harness";

// Each test loads the controller module afresh, which takes a while on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

let mounted: Mounted | undefined;

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
});

const FRAME = 'main[aria-label="Orvanet"]';

describe("the boot gate and \"ready\"", () => {
  it.each([
    ["answers", true],
    ["is unreachable", false],
  ])("sends one ready on the frame after the record loaded and the service %s", async (_, reachable) => {
    const h = harness({ reachable });
    mounted = await mountApp(h);
    expect(h.log).not.toContain("ready");
    await mounted.run(16);
    expect(mounted.container.querySelector(FRAME)).not.toBeNull();
    expect(h.log.filter((e) => e === "ready")).toHaveLength(1);
    await mounted.remount();
    await mounted.run(100);
    expect(h.log.filter((e) => e === "ready")).toHaveLength(1);
  });

  it("keeps the boot card on a failed load: its message, a retry that reloads, no ready and no save", async () => {
    const h = harness({ record: "fail" });
    mounted = await mountApp(h);
    await mounted.run(1000);
    const alert = mounted.container.querySelector('[role="alert"]')!;
    expect(alert.querySelector("h1")!.textContent).toBe("Saved work could not be read. It has been preserved.");
    expect(mounted.container.querySelector(FRAME)).toBeNull();
    (alert.querySelector("button") as HTMLButtonElement).click();
    expect(h.reloads()).toBe(1);
    expect(h.log).not.toContain("ready");
    expect(h.deps.persistence.autosave).not.toHaveBeenCalled();
    expect(h.deps.persistence.save).not.toHaveBeenCalled();
  });
});
