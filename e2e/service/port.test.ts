// A suite's port: waited for while another run holds it, and a clear failure when it stays taken.
import { createServer, type Server } from "node:net";
import { afterEach, describe, expect, it } from "vitest";
import { onServicePort } from "./port";

const listen = (port: number) =>
  new Promise<Server>((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
const close = (server: Server) => new Promise<void>((r) => server.close(() => r()));

describe("a suite's port", () => {
  const servers: Server[] = [];
  afterEach(async () => {
    for (const s of servers.splice(0)) if (s.listening) await close(s);
  });

  it("still taken after the waiting fails, naming the port, and the suite never starts", async () => {
    const holder = await listen(0);
    servers.push(holder);
    const port = (holder.address() as { port: number }).port;
    let starts = 0;
    const failure = await onServicePort(() => {
      starts++;
      return listen(port);
    }, 1).catch((e: Error) => e);
    expect(starts).toBe(2);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe(
      `Port ${port} on 127.0.0.1 stayed taken for 1 s: another program or test run holds it. Stop it and run the tests again.`,
    );
  });

  it("freed while it is waited for is taken", async () => {
    const holder = await listen(0);
    const port = (holder.address() as { port: number }).port;
    setTimeout(() => void close(holder), 500);
    const server = await onServicePort(() => listen(port), 5);
    servers.push(server);
    expect((server.address() as { port: number }).port).toBe(port);
  });

  it("passes on any other failure at once", async () => {
    let starts = 0;
    await expect(
      onServicePort(() => {
        starts++;
        return Promise.reject(Object.assign(new Error("no such host"), { code: "ENOTFOUND" }));
      }, 5),
    ).rejects.toThrow("no such host");
    expect(starts).toBe(1);
  });
});
