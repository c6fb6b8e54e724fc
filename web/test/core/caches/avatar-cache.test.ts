import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  AVATAR_MAX_ENTRIES,
  AVATAR_MAX_IMAGE_BYTES,
  avatarCacheGeneration,
  avatarImages,
  clearAvatarCache,
  loadAvatarImage,
} from "../../../src/core/caches/avatar-cache";
import { sessionClient, setRequestBase, setTransport } from "../../../src/core/api";

const picture = sessionClient({ token: "tok", companyId: "c1", personId: "me", expiresAt: "" }).profileImage;
let requests: string[];
let respond: (url: string) => Response | Promise<Response>;

beforeEach(() => {
  clearAvatarCache();
  requests = [];
  respond = () => new Response(new Uint8Array([1, 2, 3]), { status: 200, headers: { "content-type": "image/png" } });
  setRequestBase("https://api.example");
  setTransport({
    fetch: (async (url: string) => {
      requests.push(url);
      return respond(url);
    }) as unknown as typeof fetch,
  });
});

afterEach(() => {
  setTransport();
  setRequestBase();
});

// A body of `n` bytes that arrives in pieces, without announcing its length.
function streamed(n: number, piece = 256 * 1024): Response {
  let sent = 0;
  const body = new ReadableStream<Uint8Array>({
    pull(controller) {
      if (sent >= n) return controller.close();
      const size = Math.min(piece, n - sent);
      sent += size;
      controller.enqueue(new Uint8Array(size));
    },
  });
  return new Response(body, { status: 200, headers: { "content-type": "image/jpeg" } });
}

describe("loadAvatarImage", () => {
  it("fetches each key once as a data address shared by every view", async () => {
    const [a, b] = [loadAvatarImage("k1", "p/1", picture), loadAvatarImage("k1", "p/1", picture)];
    expect(a).toBe(b);
    expect(await a).toBe("data:image/png;base64,AQID");
    expect(requests).toEqual(["https://api.example/people/p%2F1/profile-image"]);
    expect(avatarImages.get("k1")!.size).toBe("data:image/png;base64,AQID".length * 2);
  });

  it.each([
    [
      "announced",
      (n: number) => new Response(new Uint8Array(n), { status: 200, headers: { "content-length": String(n) } }),
    ],
    ["streamed", (n: number) => streamed(n)],
  ])("keeps an image of exactly 2 MiB and refuses one byte more (%s)", async (_how, make) => {
    respond = () => make(AVATAR_MAX_IMAGE_BYTES);
    await expect(loadAvatarImage("exact", "p", picture)).resolves.toMatch(/^data:/);
    respond = () => make(AVATAR_MAX_IMAGE_BYTES + 1);
    await expect(loadAvatarImage("over", "p", picture)).rejects.toThrow("too large");
    expect(avatarImages.has("exact")).toBe(true);
    expect(avatarImages.has("over")).toBe(false);
  });

  it("stops reading an endless body as soon as it passes the limit", async () => {
    let pulled = 0;
    respond = () =>
      new Response(
        new ReadableStream<Uint8Array>({
          pull(controller) {
            pulled += 64 * 1024;
            controller.enqueue(new Uint8Array(64 * 1024));
          },
        }),
        { status: 200 },
      );
    await expect(loadAvatarImage("endless", "p", picture)).rejects.toThrow("too large");
    expect(pulled).toBeLessThan(AVATAR_MAX_IMAGE_BYTES + 256 * 1024);
  });

  it("removes a failed entry so the next view tries again", async () => {
    respond = () => new Response("", { status: 404 });
    await expect(loadAvatarImage("k", "p", picture)).rejects.toThrow();
    expect(avatarImages.has("k")).toBe(false);
    respond = () => new Response(new Uint8Array([9]), { status: 200 });
    await expect(loadAvatarImage("k", "p", picture)).resolves.toMatch(/^data:/);
    expect(requests).toHaveLength(2);
  });

  it("evicts the oldest entry only to make room for a new one, never the one being looked up", async () => {
    for (let i = 0; i < AVATAR_MAX_ENTRIES; i++) await loadAvatarImage(`k${i}`, "p", picture);
    await loadAvatarImage("k0", "p", picture); // a hit on the oldest, with the cache full
    expect(avatarImages.has("k0")).toBe(true);
    expect(requests).toHaveLength(AVATAR_MAX_ENTRIES);
    await loadAvatarImage("new", "p", picture);
    expect(avatarImages.size).toBe(AVATAR_MAX_ENTRIES);
    expect(avatarImages.has("k0")).toBe(false);
    expect(avatarImages.has("k1")).toBe(true);
  });

  it("holds at most 8 MiB of image text, dropping the oldest first", async () => {
    respond = () => new Response(new Uint8Array(1024 * 1024), { status: 200 }); // about 2.7 MiB as text
    for (const key of ["a", "b", "c", "d"]) await loadAvatarImage(key, "p", picture);
    expect([...avatarImages.keys()]).toEqual(["c", "d"]);
    const total = [...avatarImages.values()].reduce((sum, e) => sum + e.size, 0);
    expect(total).toBeLessThanOrEqual(8 * 1024 * 1024);
  });

  it("clearing while an image loads changes the generation, so the view that started it does not show it", async () => {
    let release!: () => void;
    respond = () =>
      new Promise<Response>((resolve) => (release = () => resolve(new Response(new Uint8Array([1]), { status: 200 }))));
    const seen = avatarCacheGeneration();
    const loading = loadAvatarImage("k", "p", picture);
    clearAvatarCache();
    release();
    await loading;
    expect(avatarCacheGeneration()).not.toBe(seen);
    expect(avatarImages.size).toBe(0);
  });
});
