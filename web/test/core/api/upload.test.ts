// An upload is bounded by its progress, not by its total time.
import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../../src/core/api";
import { UPLOAD_IDLE_MS, uploadAttachment } from "../../../src/core/api/endpoints";

afterEach(() => {
  setTransport();
  vi.useRealTimers();
});

/** An upload that reports progress every `everyMs` for `totalMs`, then answers; it ends early when aborted. */
function slowLink(everyMs: number | null, totalMs: number) {
  return vi.fn(
    (_url: string, init: { signal: AbortSignal }, progress: () => void) =>
      new Promise<{ status: number; text: string }>((resolve, reject) => {
        const ticker = everyMs === null ? null : setInterval(progress, everyMs);
        const done = setTimeout(() => {
          if (ticker) clearInterval(ticker);
          resolve({ status: 200, text: JSON.stringify({ id: "att_1" }) });
        }, totalMs);
        init.signal.addEventListener("abort", () => {
          if (ticker) clearInterval(ticker);
          clearTimeout(done);
          reject(init.signal.reason);
        });
      }),
  );
}

const file = Object.assign(new Blob(["x".repeat(1024)], { type: "text/plain" }), { name: "scan.pdf" });

describe("uploading a file", () => {
  it.each([
    ["goes however long it takes while bytes keep moving", 5_000, 210_000, "sent"],
    ["fails once nothing moves for the idle bound", null, 210_000, "failed"],
  ] as const)("%s", async (_name, every, total, expected) => {
    vi.useFakeTimers();
    const upload = slowLink(every, total);
    setTransport({ upload, uploadTimeoutMs: 120_000 });
    const result = uploadAttachment("tok", "i1", file, "att_1").then(
      () => "sent",
      () => "failed",
    );
    await vi.advanceTimersByTimeAsync(expected === "sent" ? total + 1 : UPLOAD_IDLE_MS + 1);
    expect(await result).toBe(expected);
    expect(upload).toHaveBeenCalledTimes(1);
  });
});
