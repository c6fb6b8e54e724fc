import { describe, expect, it, vi } from "vitest";
import {
  cachedWebsitePreviews,
  clearWebsitePreviewCache,
  websitePreview,
} from "../../../src/core/caches/website-previews";

describe("website previews", () => {
  it("fetch each address once, and forget it all, aborting what is in flight, when cleared", async () => {
    const signals: AbortSignal[] = [];
    const load = vi.fn((href: string, signal: AbortSignal) => {
      signals.push(signal);
      return href.includes("slow")
        ? new Promise<never>(() => {})
        : Promise.resolve({ href, title: "Docs", description: null });
    });
    await websitePreview("https://example.com/", load);
    await websitePreview("https://example.com/", load);
    void websitePreview("https://slow.example.com/", load);
    expect(load).toHaveBeenCalledTimes(2);
    expect(cachedWebsitePreviews()).toBe(2);
    clearWebsitePreviewCache();
    expect(cachedWebsitePreviews()).toBe(0);
    expect(signals.map((s) => s.aborted)).toEqual([true, true]);
    await websitePreview("https://example.com/", load);
    expect(load).toHaveBeenCalledTimes(3);
  });

  it("forget a preview whose fetch failed, so the next view tries again", async () => {
    clearWebsitePreviewCache();
    const load = vi.fn(async () => {
      throw new Error("offline");
    });
    await expect(websitePreview("https://example.org/", load)).rejects.toThrow("offline");
    expect(cachedWebsitePreviews()).toBe(0);
  });
});
