// The /live socket: the token travels as the one subprotocol "orvanet.token." + token, never in the address.
import type { IncomingMessage, Server } from "node:http";
import type { Duplex } from "node:stream";
import { WebSocketServer, type WebSocket } from "ws";
import type { Item, ItemEvent } from "@orvanet/shared";
import type { ServiceState } from "./model";
import { canRead, publicEvent } from "./sync";

export const TOKEN_PROTOCOL = "orvanet.token.";

interface Client {
  socket: WebSocket;
  token: string;
  companyId: string;
  personId: string;
}

export interface FrameTarget {
  companyId?: string;
  personId?: string;
  token?: string;
}

export class LiveHub {
  private clients = new Set<Client>();
  private wss = new WebSocketServer({
    noServer: true,
    handleProtocols: (protocols) => {
      for (const p of protocols) if (p.startsWith(TOKEN_PROTOCOL)) return p;
      return false;
    },
  });

  constructor(
    private state: ServiceState,
    private log: (entry: Record<string, unknown>) => void,
  ) {}

  attach(server: Server): void {
    server.on("upgrade", (req: IncomingMessage, socket: Duplex, head: Buffer) => this.upgrade(req, socket, head));
  }

  /** While the service hangs: handshakes wait here unanswered, and no frame goes out. */
  private held: (() => void)[] | null = null;

  /** While the service fails every request: handshakes are refused with a 500, and pings go unanswered. */
  failing = false;

  /** Stops answering handshakes and sending frames until `resume`, as a stopped process would. */
  hold(): void {
    this.held ??= [];
  }

  /** Answers the handshakes that waited, and sends frames again. */
  resume(): void {
    const waiting = this.held ?? [];
    this.held = null;
    for (const go of waiting) go();
  }

  /** Ends every open socket, as when the service goes away; new ones are taken as before. */
  dropAll(): void {
    for (const client of this.clients) client.socket.terminate();
    this.clients.clear();
  }

  private upgrade(req: IncomingMessage, socket: Duplex, head: Buffer): void {
    if (this.held) {
      this.held.push(() => {
        if (!socket.destroyed) this.upgrade(req, socket, head);
      });
      return;
    }
    if (this.failing) {
      socket.write("HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
      socket.destroy();
      return;
    }
    const url = new URL(req.url ?? "/", "http://localhost");
    const offered = String(req.headers["sec-websocket-protocol"] ?? "")
      .split(",")
      .map((p) => p.trim())
      .filter(Boolean);
    const protocol = offered.find((p) => p.startsWith(TOKEN_PROTOCOL));
    const token = protocol ? protocol.slice(TOKEN_PROTOCOL.length) : null;
    this.log({ method: "GET", path: url.pathname, query: url.search, live: true, protocols: offered.length });
    const signedIn = url.pathname === "/live" && offered.length === 1 ? this.state.sessionOf(token) : null;
    if (!signedIn) {
      socket.write("HTTP/1.1 401 Unauthorized\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
      socket.destroy();
      return;
    }
    this.wss.handleUpgrade(req, socket, head, (ws) => {
      const client: Client = {
        socket: ws,
        token: token!,
        companyId: signedIn.session.companyId,
        personId: signedIn.person.id,
      };
      this.clients.add(client);
      // The heartbeat: a ping is answered while the service serves, and goes unanswered while it hangs or fails.
      ws.on("message", (data) => {
        if (this.held || this.failing) return;
        let frame: unknown;
        try {
          frame = JSON.parse(String(data));
        } catch {
          return;
        }
        if ((frame as { type?: unknown } | null)?.type === "ping" && ws.readyState === ws.OPEN) {
          ws.send(JSON.stringify({ type: "pong" }));
        }
      });
      ws.on("close", () => this.clients.delete(client));
      ws.on("error", () => this.clients.delete(client));
    });
  }

  /** Sends a frame to every socket that matches; the number of sockets it went to. */
  push(frame: unknown, target: FrameTarget = {}): number {
    if (this.held) return 0;
    const text = JSON.stringify(frame);
    let sent = 0;
    for (const client of this.clients) {
      if (target.companyId && client.companyId !== target.companyId) continue;
      if (target.personId && client.personId !== target.personId) continue;
      if (target.token && client.token !== target.token) continue;
      if (client.socket.readyState !== client.socket.OPEN) continue;
      client.socket.send(text);
      sent++;
    }
    return sent;
  }

  /** Tells a company's sockets that something changed. */
  bump(companyId: string): void {
    this.push({ type: "bump", cursor: this.state.cursor }, { companyId });
  }

  /**
   * One item change that moved the cursor by exactly one: readers of a public item get it as an "events"
   * frame, everyone else in the company a bump.
   */
  itemChanged(item: Item, events: ItemEvent[], prevCursor: number): void {
    if (this.held) return;
    for (const client of this.clients) {
      if (client.companyId !== item.companyId || client.socket.readyState !== client.socket.OPEN) continue;
      const person = this.state.person(client.companyId, client.personId);
      const frame =
        person && item.visibility !== "private" && canRead(this.state, item, person)
          ? { type: "events", prevCursor, cursor: item.version, items: [item], events: events.map(publicEvent) }
          : { type: "bump", cursor: this.state.cursor };
      client.socket.send(JSON.stringify(frame));
    }
  }

  /** Closes every socket of a token (signed out, revoked). */
  drop(token: string): void {
    for (const client of this.clients) if (client.token === token) client.socket.close(4001, "signed out");
  }

  close(): void {
    for (const client of this.clients) client.socket.terminate();
    this.clients.clear();
    this.wss.close();
  }
}
