// @vitest-environment node
// How much of an answer is read, and how slowly it may come: a JSON answer above its limit is refused before it
// is read whole, a snapshot may be as large as the record, and a body that drips counts as no answer.
import { createServer, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { AnswerTooLarge, ApiError, failureText, request, setRequestBase, setTransport } from "../../../src/core/api";
import { SNAPSHOT_ANSWER_LIMIT } from "../../../src/core/api/request";
import { RECORD_TEXT_LIMIT } from "../../../src/core/persist/record";
import { pull } from "../../../src/core/api/endpoints";
import { copy } from "../../../src/copy";

const MiB = 1024 * 1024;
let server: Server;
/** Bytes each answer wrote before the client stopped reading. */
const written = new Map<string, number>();
const open = new Set<ServerResponse>();

// A JSON text of about `bytes`.
const jsonOf = (bytes: number) => `{"cursor":1,"snapshot":true,"items":[],"events":[],"pad":"${"x".repeat(bytes)}"}`;

// Writes a chunk every `every` ms, and only as fast as the client reads.
function stream(res: ServerResponse, key: string, chunk: Buffer, every: number, headers: Record<string, string>) {
  res.writeHead(200, { "content-type": "application/json", ...headers });
  open.add(res);
  written.set(key, 0);
  let waiting = false;
  const timer = setInterval(() => {
    if (res.destroyed) return clearInterval(timer);
    if (waiting) return;
    written.set(key, written.get(key)! + chunk.length);
    if (!res.write(chunk)) {
      waiting = true;
      res.once("drain", () => (waiting = false));
    }
  }, every);
  res.on("close", () => clearInterval(timer));
}

beforeAll(async () => {
  server = createServer((req, res) => {
    const path = req.url ?? "";
    if (path === "/declared") {
      // Says it is 200 MiB, then sends slowly: the client must not wait for it.
      stream(res, path, Buffer.alloc(64 * 1024, 32), 20, { "content-length": String(200 * MiB) });
    } else if (path === "/endless") {
      stream(res, path, Buffer.alloc(MiB, 32), 1, {});
    } else if (path === "/drip") {
      stream(res, path, Buffer.from(" "), 1_000, {});
    } else if (path.startsWith("/sync")) {
      res.writeHead(200, { "content-type": "application/json" });
      res.end(jsonOf(33 * MiB));
    } else {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  setRequestBase(`http://127.0.0.1:${(server.address() as AddressInfo).port}`);
});
afterEach(() => setTransport());
afterAll(async () => {
  for (const res of open) res.destroy();
  setRequestBase();
  await new Promise((resolve) => server.close(resolve));
});

async function failure(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  throw new Error("expected a failure");
}

describe("the size of an answer", () => {
  it.each([
    ["declares more than the limit", "/declared", 0],
    ["streams past the limit without saying its length", "/endless", 32 * MiB],
  ])("refuses an answer that %s, and stops reading it", async (_name, path, readUpTo) => {
    const refused = await failure(request(path));
    expect(refused).toBeInstanceOf(AnswerTooLarge);
    expect(refused).not.toBeInstanceOf(ApiError);
    await new Promise((r) => setTimeout(r, 300));
    const sentThen = written.get(path)!;
    await new Promise((r) => setTimeout(r, 300));
    // The service may have a little more on its way; nothing near the whole, and the connection is gone.
    expect(written.get(path)!).toBe(sentThen);
    expect(sentThen).toBeLessThan(readUpTo + 16 * MiB);
  });

  it("takes a snapshot larger than an ordinary answer, up to what the record keeps, and refuses changes of that size", async () => {
    expect(SNAPSHOT_ANSWER_LIMIT).toBe(RECORD_TEXT_LIMIT);
    const snapshot = await pull("t", -1);
    expect(snapshot.cursor).toBe(1);
    expect(await failure(pull("t", 5))).toBeInstanceOf(AnswerTooLarge);
  });
});

describe("an answer that drips", () => {
  it("counts as unanswered once it comes slower than the floor, long before the request's own bound", async () => {
    setTransport({ requestTimeoutMs: 60_000 });
    const started = Date.now();
    const dripped = await failure(request("/drip"));
    expect(Date.now() - started).toBeLessThan(20_000);
    expect((dripped as Error).name).toBe("TimeoutError");
    expect(failureText(dripped)).toBe(copy.err.unreachable);
  }, 30_000);
});
