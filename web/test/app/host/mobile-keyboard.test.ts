import { afterEach, describe, expect, it, vi } from "vitest";
import { watchMobileKeyboard } from "../../../src/app/host/mobile-keyboard";

function fakeViewport(height: number, coarse: boolean) {
  const viewport = Object.assign(new EventTarget(), { height });
  vi.stubGlobal("visualViewport", viewport);
  vi.stubGlobal("matchMedia", (query: string) => ({ matches: coarse && query === "(pointer: coarse)" }));
  vi.stubGlobal("innerHeight", 800);
  const scrolls: number[][] = [];
  vi.stubGlobal("scrollTo", (x: number, y: number) => void scrolls.push([x, y]));
  return { viewport, scrolls };
}

const root = document.documentElement;

afterEach(() => {
  vi.unstubAllGlobals();
  root.style.removeProperty("--app-height");
  delete root.dataset.keyboard;
});

describe("watchMobileKeyboard", () => {
  it("marks the keyboard open while it covers more than 120 pixels, and clears it when it goes", async () => {
    const { viewport, scrolls } = fakeViewport(500.4, true);
    await watchMobileKeyboard();
    expect(root.style.getPropertyValue("--app-height")).toBe("500px");
    expect(root.dataset.keyboard).toBe("open");
    expect(scrolls).toEqual([[0, 0]]);

    viewport.height = 680; // exactly 120 short: not open
    viewport.dispatchEvent(new Event("resize"));
    expect(root.style.getPropertyValue("--app-height")).toBe("");
    expect(root.dataset.keyboard).toBeUndefined();

    viewport.height = 679;
    viewport.dispatchEvent(new Event("scroll"));
    expect(root.dataset.keyboard).toBe("open");
  });

  it("does nothing on a device with a mouse", async () => {
    const { viewport } = fakeViewport(300, false);
    await watchMobileKeyboard();
    viewport.dispatchEvent(new Event("resize"));
    expect(root.dataset.keyboard).toBeUndefined();
  });
});
