import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  BACKOFF_MS,
  HANDSHAKE_BOUND_MS,
  PONG_BOUND_MS,
  STABLE_OPEN_MS,
  httpTransport,
  liveUrl,
  setLiveDeps,
  type LiveSocket,
} from "../../../src/core/sync/socket";
import { TALK_EVENT, TALK_TYPING_EVENT } from "../../../src/core/sync/talk-events";

const TALK = "tk_0123456789ABCDEFGHJKMNPQRS";

class FakeSocket implements LiveSocket {
  static made: FakeSocket[] = [];
  static refuse = false;
  /** Whether the service on the other end answers a ping. */
  static pongs = false;
  sent: string[] = [];
  onopen: LiveSocket["onopen"] = null;
  onmessage: LiveSocket["onmessage"] = null;
  onclose: LiveSocket["onclose"] = null;
  onerror: LiveSocket["onerror"] = null;
  closed = false;
  constructor(
    readonly url: string,
    readonly protocols: string[],
  ) {
    if (FakeSocket.refuse) throw new DOMException("An invalid or illegal string was specified", "SyntaxError");
    FakeSocket.made.push(this);
  }
  open() {
    this.onopen?.({});
  }
  message(data: unknown) {
    this.onmessage?.({ data });
  }
  drop() {
    this.onclose?.({});
  }
  send(data: string) {
    this.sent.push(data);
    if (FakeSocket.pongs && JSON.parse(data).type === "ping")
      setTimeout(() => {
        if (!this.closed) this.message(JSON.stringify({ type: "pong" }));
      }, 20);
  }
  close() {
    this.closed = true;
    queueMicrotask(() => this.onclose?.({}));
  }
}

let random = 0;
let events: { type: string; detail: unknown }[] = [];
const target = new EventTarget();
for (const type of [TALK_EVENT, TALK_TYPING_EVENT]) {
  target.addEventListener(type, (e) => events.push({ type, detail: (e as CustomEvent).detail }));
}

beforeEach(() => {
  vi.useFakeTimers();
  FakeSocket.made = [];
  FakeSocket.refuse = false;
  FakeSocket.pongs = false;
  random = 0;
  events = [];
  setLiveDeps({ WebSocket: FakeSocket, random: () => random, target });
});
afterEach(() => {
  setLiveDeps();
  vi.useRealTimers();
});

const last = () => FakeSocket.made[FakeSocket.made.length - 1]!;

/** How long after a drop the next socket is made. */
async function gapAfterDrop(drop: () => void): Promise<number> {
  const count = FakeSocket.made.length;
  drop();
  let waited = 0;
  while (FakeSocket.made.length === count) {
    await vi.advanceTimersByTimeAsync(10);
    waited += 10;
    if (waited > 60_000) throw new Error("no reconnect");
  }
  return waited;
}

describe("the live channel", () => {
  it.each([
    ["https://api.orvanet.test", "wss://api.orvanet.test/live"],
    ["http://127.0.0.1:8080/", "ws://127.0.0.1:8080/live"],
  ])("connects %s at %s with the token only as the one subprotocol", (base, url) => {
    const close = httpTransport(base, "secret-token").onBump(() => {});
    expect(last().url).toBe(url);
    expect(last().url).not.toContain("secret");
    expect(last().protocols).toEqual(["orvanet.token.secret-token"]);
    close();
  });

  it("waits about 1, 2, 4, 8, 16 and then 30 s between failed connects, with jitter below 0.5 s", async () => {
    random = 0.999;
    const close = httpTransport("http://x", "t").onBump(() => {});
    const gaps: number[] = [];
    for (let i = 0; i < 7; i++) gaps.push(await gapAfterDrop(() => last().drop()));
    const expected = [...BACKOFF_MS, 30_000];
    gaps.forEach((gap, i) => {
      expect(gap).toBeGreaterThanOrEqual(expected[i]!);
      expect(gap).toBeLessThanOrEqual(expected[i]! + 500);
    });
    close();
  });

  it("starts again from 1 s once a connection has held, but not after an open that dropped at once", async () => {
    const close = httpTransport("http://x", "t").onBump(() => {});
    await gapAfterDrop(() => last().drop());
    await gapAfterDrop(() => last().drop());
    // Accepted and dropped at once: the delays keep growing.
    last().open();
    expect(await gapAfterDrop(() => last().drop())).toBeGreaterThanOrEqual(4_000);
    last().open();
    await vi.advanceTimersByTimeAsync(STABLE_OPEN_MS);
    expect(await gapAfterDrop(() => last().drop())).toBeLessThan(1_500);
    close();
  });

  it("asks for a pull on every open, the first and each reconnect", async () => {
    const bumps: number[] = [];
    const close = httpTransport("http://x", "t").onBump((c) => bumps.push(c));
    last().open();
    await gapAfterDrop(() => last().drop());
    last().open();
    expect(bumps).toEqual([0, 0]);
    close();
  });

  it("tells its owner of each open and of each drop of an open socket, not of connects that fail or its own close", async () => {
    const heard: string[] = [];
    const close = httpTransport("http://x", "t").onBump(() => heard.push("bump"), undefined, {
      opened: () => heard.push("opened"),
      lost: () => heard.push("lost"),
    });
    await gapAfterDrop(() => last().drop());
    last().open();
    await gapAfterDrop(() => last().drop());
    await gapAfterDrop(() => last().drop());
    last().open();
    close();
    await vi.advanceTimersByTimeAsync(10);
    expect(heard).toEqual(["opened", "bump", "lost", "opened", "bump"]);
  });

  describe("the heartbeat", () => {
    const pings = (socket: FakeSocket) => socket.sent.filter((d) => JSON.parse(d).type === "ping").length;

    it("gives up a socket whose pings go unanswered, names when the service was last heard, and connects again", async () => {
      FakeSocket.pongs = true;
      const heard: string[] = [];
      let silentSince = 0;
      const close = httpTransport("http://x", "t").onBump(() => {}, undefined, {
        lost: () => heard.push("lost"),
        silent: (since) => {
          heard.push("silent");
          silentSince = since;
        },
      });
      const first = last();
      first.open();
      await vi.advanceTimersByTimeAsync(30_000);
      // Answered all along: asked again and again, never given up.
      expect(pings(first)).toBeGreaterThan(10);
      expect(heard).toEqual([]);
      FakeSocket.pongs = false;
      const quietFrom = Date.now();
      await vi.advanceTimersByTimeAsync(1_250 + PONG_BOUND_MS + 500);
      expect(heard).toEqual(["silent"]);
      // The last answer, perhaps one already on its way when the service fell quiet.
      expect(silentSince).toBeGreaterThan(quietFrom - 1_100);
      expect(silentSince).toBeLessThanOrEqual(quietFrom + 20);
      expect(first.closed).toBe(true);
      await vi.advanceTimersByTimeAsync(1_600);
      expect(last()).not.toBe(first);
      close();
    });

    it("tells of the silence when a new socket hangs or is refused once the service has answered pings", async () => {
      FakeSocket.pongs = true;
      const heard: string[] = [];
      const close = httpTransport("http://x", "t").onBump(() => {}, undefined, {
        opened: () => heard.push("opened"),
        lost: () => heard.push("lost"),
        silent: () => heard.push("silent"),
      });
      last().open();
      await vi.advanceTimersByTimeAsync(100);
      // The link goes dead while a new socket is being made: its handshake never ends.
      last().drop();
      await vi.advanceTimersByTimeAsync(BACKOFF_MS[1]! + 1_000);
      const hanging = last();
      expect(FakeSocket.made).toHaveLength(2);
      expect(heard).toEqual(["opened", "lost"]);
      await vi.advanceTimersByTimeAsync(HANDSHAKE_BOUND_MS + 10);
      expect(heard).toEqual(["opened", "lost", "silent"]);
      // The handshake goes on: a service that comes back answers it, and no new socket waits out a backoff.
      expect(hanging.closed).toBe(false);
      await vi.advanceTimersByTimeAsync(60_000);
      expect(heard).toEqual(["opened", "lost", "silent"]);
      expect(FakeSocket.made).toHaveLength(2);
      // Refused before it opens: the silence is told again.
      hanging.drop();
      expect(heard).toEqual(["opened", "lost", "silent", "silent"]);
      await vi.advanceTimersByTimeAsync(BACKOFF_MS[1]! + 1_000);
      last().open();
      expect(heard).toEqual(["opened", "lost", "silent", "silent", "opened"]);
      close();
    });

    it("leaves alone a service that never answers a ping, and asks nothing of a socket that hears frames", async () => {
      const heard: string[] = [];
      const close = httpTransport("http://x", "t").onBump(() => {}, undefined, {
        silent: () => heard.push("silent"),
      });
      last().open();
      for (let i = 0; i < 60; i++) {
        await vi.advanceTimersByTimeAsync(500);
        last().message(JSON.stringify({ type: "bump", cursor: i }));
      }
      expect(pings(last())).toBe(1);
      await vi.advanceTimersByTimeAsync(60_000);
      expect(heard).toEqual([]);
      expect(FakeSocket.made).toHaveLength(1);
      close();
    });

    it("hears frames as an answer: a busy socket is not pinged", async () => {
      FakeSocket.pongs = true;
      const close = httpTransport("http://x", "t").onBump(() => {});
      last().open();
      await vi.advanceTimersByTimeAsync(100);
      for (let i = 0; i < 40; i++) {
        await vi.advanceTimersByTimeAsync(500);
        last().message(JSON.stringify({ type: "bump", cursor: i }));
      }
      expect(pings(last())).toBe(1);
      close();
    });
  });

  it("closing while a reconnection waits opens no new socket", async () => {
    const close = httpTransport("http://x", "t").onBump(() => {});
    last().drop();
    close();
    await vi.advanceTimersByTimeAsync(120_000);
    expect(FakeSocket.made).toHaveLength(1);
  });

  it("closing closes the socket, and its close event reconnects nothing", async () => {
    const close = httpTransport("http://x", "t").onBump(() => {});
    last().open();
    close();
    expect(last().closed).toBe(true);
    await vi.advanceTimersByTimeAsync(120_000);
    expect(FakeSocket.made).toHaveLength(1);
  });

  it("a socket the constructor refuses counts as a close and is retried", async () => {
    FakeSocket.refuse = true;
    const close = httpTransport("http://x", "bad token").onBump(() => {});
    expect(FakeSocket.made).toHaveLength(0);
    FakeSocket.refuse = false;
    await vi.advanceTimersByTimeAsync(1_500);
    expect(FakeSocket.made).toHaveLength(1);
    close();
  });

  describe("frames", () => {
    const cases: [
      string,
      unknown,
      { bumps?: number[]; frames?: number; events?: { type: string; detail: unknown }[] },
    ][] = [
      ["bump", JSON.stringify({ type: "bump", cursor: 7 }), { bumps: [7] }],
      ["events", JSON.stringify({ type: "events", prevCursor: 1, cursor: 2, items: [], events: [] }), { frames: 1 }],
      [
        "talk with notify",
        JSON.stringify({ type: "talk", talkId: TALK, notify: true }),
        { events: [{ type: TALK_EVENT, detail: { talkId: TALK, notify: true } }] },
      ],
      [
        "talk without notify",
        JSON.stringify({ type: "talk", talkId: TALK }),
        { events: [{ type: TALK_EVENT, detail: { talkId: TALK, notify: false } }] },
      ],
      [
        "talk_typing",
        JSON.stringify({ type: "talk_typing", talkId: TALK, personId: "p_1" }),
        { events: [{ type: TALK_TYPING_EVENT, detail: { talkId: TALK, personId: "p_1" } }] },
      ],
      ["talk with an id that is no talk id", JSON.stringify({ type: "talk", talkId: "../admin" }), {}],
      [
        "talk_typing with a person id that is a path",
        JSON.stringify({ type: "talk_typing", talkId: TALK, personId: "a/b" }),
        {},
      ],
      ["an unknown type", JSON.stringify({ type: "hello" }), {}],
      ["not JSON", "{nope", {}],
      ["JSON null", "null", {}],
      ["a JSON number", "42", {}],
      ["a JSON list", "[]", {}],
      ["binary data", new ArrayBuffer(2), {}],
    ];
    it.each(cases)("%s", (_name, data, expected) => {
      const bumps: number[] = [];
      let frames = 0;
      const close = httpTransport("http://x", "t").onBump(
        (c) => bumps.push(c),
        () => frames++,
      );
      last().open();
      bumps.length = 0;
      expect(() => last().message(data)).not.toThrow();
      expect(bumps).toEqual(expected.bumps ?? []);
      expect(frames).toBe(expected.frames ?? 0);
      expect(events).toEqual(expected.events ?? []);
      close();
    });

    it("an events frame without a frame callback is a bump with its cursor", () => {
      const bumps: number[] = [];
      const close = httpTransport("http://x", "t").onBump((c) => bumps.push(c));
      last().open();
      last().message(JSON.stringify({ type: "events", prevCursor: 4, cursor: 5, items: [], events: [] }));
      expect(bumps).toEqual([0, 5]);
      close();
    });
  });

  it("builds the address from the origin without a trailing slash", () => {
    expect(liveUrl("https://a.test/")).toBe("wss://a.test/live");
  });
});
