// A TCP forwarder between the program and the local service, for tests of a link that fails: it passes bytes
// both ways, or resets every connection (old and new), or goes dead (nothing passes, nothing closes, as when the
// network between is cut) and later passes again what waited, as TCP does once a link is back.
import { createServer, connect, type Server, type Socket } from "node:net";

export type Link = "pass" | "reset" | "dead";

export interface Forwarder {
  set(mode: Link): void;
  close(): Promise<void>;
}

interface Pair {
  client: Socket;
  upstream: Socket | null;
  /** What each side sent while the link was dead, passed on once it is back. */
  early: Buffer[];
  late: Buffer[];
}

export async function startForwarder(listenPort: number, targetPort: number): Promise<Forwarder> {
  let mode: Link = "pass";
  const pairs = new Set<Pair>();
  // Every socket either side, so that closing ends them all whatever state their pair is in.
  const sockets = new Set<Socket>();
  const track = (socket: Socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  };

  const reset = (pair: Pair) => {
    pairs.delete(pair);
    pair.client.resetAndDestroy();
    pair.upstream?.destroy();
  };

  const join = (pair: Pair) => {
    const upstream = connect(targetPort, "127.0.0.1");
    track(upstream);
    pair.upstream = upstream;
    for (const chunk of pair.early.splice(0)) upstream.write(chunk);
    upstream.on("data", (chunk) => {
      if (mode === "dead") {
        pair.late.push(chunk);
        upstream.pause();
      } else pair.client.write(chunk);
    });
    upstream.on("close", () => {
      if (pairs.delete(pair)) pair.client.end();
    });
    upstream.on("error", () => reset(pair));
  };

  const server: Server = createServer((client) => {
    track(client);
    const pair: Pair = { client, upstream: null, early: [], late: [] };
    pairs.add(pair);
    client.on("error", () => {
      pairs.delete(pair);
      pair.upstream?.destroy();
    });
    client.on("close", () => {
      if (pairs.delete(pair)) pair.upstream?.end();
    });
    client.on("data", (chunk) => {
      if (mode === "dead" || !pair.upstream) {
        pair.early.push(chunk);
        client.pause();
      } else pair.upstream.write(chunk);
    });
    if (mode === "reset") reset(pair);
    else if (mode === "pass") join(pair);
    else client.pause();
  });
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(listenPort, "127.0.0.1", () => resolve());
  });

  return {
    set(next) {
      mode = next;
      for (const pair of [...pairs]) {
        if (next === "reset") reset(pair);
        else if (next === "dead") {
          pair.client.pause();
          pair.upstream?.pause();
        } else {
          if (!pair.upstream) join(pair);
          else for (const chunk of pair.early.splice(0)) pair.upstream.write(chunk);
          for (const chunk of pair.late.splice(0)) pair.client.write(chunk);
          pair.client.resume();
          pair.upstream!.resume();
        }
      }
    },
    async close() {
      for (const pair of [...pairs]) reset(pair);
      for (const socket of [...sockets]) socket.destroy();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
