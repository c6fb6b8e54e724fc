// The /live channel: bumps, frames of changed public items, and talk signals relayed as page events.
// The pull stays the authority; the socket only shortens the wait for it.
import { isRecord } from "@orvanet/shared";
import type { Item, ItemEvent } from "@orvanet/shared";
import { TALK_EVENT, TALK_TYPING_EVENT, isTalkId, type TalkEventDetail, type TalkTypingDetail } from "./talk-events";

export type { SyncResponse, SyncNotification } from "../api/types";

/** Reconnection delays, indexed by the number of closes since the connection last held. */
export const BACKOFF_MS: readonly number[] = [1_000, 2_000, 4_000, 8_000, 16_000, 30_000];
/** Each delay gets a random extra from 0 up to (not including) this. */
export const JITTER_MS = 500;
/**
 * A socket must stay open this long before the delays start again from the first. A service that accepts
 * and drops at once would otherwise be reconnected (and pulled) about once a second for ever.
 */
export const STABLE_OPEN_MS = 10_000;
/** An open socket asks the service for a "pong" this often, once the service has shown that it answers one. */
export const HEARTBEAT_MS = 1_000;
/**
 * A ping unanswered this long, with nothing else heard meanwhile, means the link or the service may be gone
 * although the socket did not close (a network that went dead drops nothing): the socket is given up, and its
 * owner hears since when the service was silent.
 */
export const PONG_BOUND_MS = 1_500;
/**
 * A new socket to a service that has answered pings before, still not open after this long: the link may have gone
 * dead between two sockets, where no heartbeat runs and nothing is in flight, so its owner hears of the silence.
 * The handshake itself is left to finish: the service that comes back answers it at once.
 */
export const HANDSHAKE_BOUND_MS = HEARTBEAT_MS + PONG_BOUND_MS;
/** How often the heartbeat looks. */
const BEAT_MS = 250;
const PING = JSON.stringify({ type: "ping" });

/** The one subprotocol that carries the token; the address never does. */
export const TOKEN_PROTOCOL = "orvanet.token.";

export interface BumpFrame {
  type: "bump";
  cursor: number;
}

/** Changed public items and their events from `prevCursor` to `cursor`; checked by the engine before use. */
export interface EventsFrame {
  type: "events";
  prevCursor: number;
  cursor: number;
  items: Item[];
  events: ItemEvent[];
}

export interface TalkFrame {
  type: "talk";
  talkId: string;
  notify?: boolean;
}

export interface TalkTypingFrame {
  type: "talk_typing";
  talkId: string;
  personId: string;
}

/** The service's answer to a ping. */
export interface PongFrame {
  type: "pong";
}

export type LiveFrame = BumpFrame | EventsFrame | TalkFrame | TalkTypingFrame | PongFrame;

export type BumpCallback = (cursor: number) => void;
export type FrameCallback = (frame: EventsFrame) => void;

/** How the connection itself goes: a socket opened, or one that had opened closed without its owner asking. */
export interface LinkCallbacks {
  opened?: () => void;
  lost?: () => void;
  /** An open socket's ping went unanswered: nothing was heard from the service since `since` (ms). */
  silent?: (since: number) => void;
}

export interface LiveTransport {
  /** Opens the live channel; the returned function ends it for good. */
  onBump(bump: BumpCallback, frame?: FrameCallback, link?: LinkCallbacks): () => void;
}

/** The part of a WebSocket the channel uses. */
export interface LiveSocket {
  onopen: ((event: unknown) => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onclose: ((event: unknown) => void) | null;
  onerror: ((event: unknown) => void) | null;
  send(data: string): void;
  close(): void;
}

export interface LiveDeps {
  WebSocket: new (url: string, protocols: string[]) => LiveSocket;
  setTimeout: (fn: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
  random: () => number;
  now: () => number;
  /** Where the talk page events go: the page's window. */
  target: { dispatchEvent(event: Event): boolean };
}

const defaultDeps = (): LiveDeps => ({
  WebSocket: globalThis.WebSocket as unknown as LiveDeps["WebSocket"],
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  random: Math.random,
  now: () => Date.now(),
  target: globalThis as unknown as LiveDeps["target"],
});

let liveDeps: Partial<LiveDeps> = {};

/** Tests swap the socket, timers, randomness or event target; call with nothing to restore. */
export function setLiveDeps(next?: Partial<LiveDeps>): void {
  liveDeps = { ...next };
}

/** The socket address for an API origin: "http" becomes "ws" (https gives wss), then "/live". */
export function liveUrl(baseUrl: string): string {
  return baseUrl.replace(/\/+$/, "").replace(/^http/i, "ws") + "/live";
}

/** The delay before reconnecting after this many closes since the connection last held. */
export function reconnectDelay(closes: number, random: () => number): number {
  const index = Math.min(Math.max(0, closes), BACKOFF_MS.length - 1);
  const jitter = Math.min(Math.max(random(), 0), 0.999_999) * JITTER_MS;
  return BACKOFF_MS[index]! + jitter;
}

// Person ids from a frame are only ever used as ids: the characters the service's ids are made of.
const PERSON_ID = /^[A-Za-z0-9_-]{1,128}$/;

/** A frame read from a message text, or null when it is not one this client knows. */
export function parseFrame(data: unknown): LiveFrame | null {
  if (typeof data !== "string") return null;
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return null;
  }
  if (!isRecord(value)) return null;
  switch (value.type) {
    case "bump":
      return { type: "bump", cursor: Number.isFinite(value.cursor) ? (value.cursor as number) : 0 };
    case "events":
      // The engine checks the cursors and lists before it applies anything, and pulls instead otherwise.
      return value as unknown as EventsFrame;
    case "talk":
      if (!isTalkId(value.talkId)) return null;
      return { type: "talk", talkId: value.talkId, notify: value.notify === true };
    case "talk_typing":
      if (!isTalkId(value.talkId) || typeof value.personId !== "string" || !PERSON_ID.test(value.personId)) return null;
      return { type: "talk_typing", talkId: value.talkId, personId: value.personId };
    case "pong":
      return { type: "pong" };
    default:
      return null;
  }
}

/** The live channel of one session. */
export function httpTransport(baseUrl: string, token: string): LiveTransport {
  return {
    onBump(bump, frame, link) {
      const deps: LiveDeps = { ...defaultDeps(), ...liveDeps };
      const url = liveUrl(baseUrl);
      let closed = false;
      let closes = 0;
      let socket: LiveSocket | null = null;
      let reconnectTimer: unknown = null;
      let stableTimer: unknown = null;

      const dispatch = (name: string, detail: TalkEventDetail | TalkTypingDetail) => {
        try {
          deps.target.dispatchEvent(new CustomEvent(name, { detail }));
        } catch {
          // A listener's failure is its own.
        }
      };

      const onFrame = (parsed: LiveFrame) => {
        switch (parsed.type) {
          case "bump":
            bump(parsed.cursor);
            break;
          case "events":
            if (frame) frame(parsed);
            else bump(Number.isFinite(parsed.cursor) ? parsed.cursor : 0);
            break;
          case "talk":
            dispatch(TALK_EVENT, { talkId: parsed.talkId, notify: parsed.notify === true });
            break;
          case "talk_typing":
            dispatch(TALK_TYPING_EVENT, { talkId: parsed.talkId, personId: parsed.personId });
            break;
          case "pong":
            break;
        }
      };

      // The heartbeat of the open socket. A service that never answers a ping is left to the closes and the polls.
      let heartbeat: unknown = null;
      let answersPings = false;
      let lastHeard = 0;
      let pingAt: number | null = null;
      const stopHeartbeat = () => {
        if (heartbeat !== null) deps.clearTimeout(heartbeat);
        heartbeat = null;
        pingAt = null;
      };
      const ping = (which: LiveSocket) => {
        pingAt = deps.now();
        try {
          which.send(PING);
        } catch {
          // Closing already: its close follows.
        }
      };
      const beat = (which: LiveSocket) => {
        const due = deps.now() + BEAT_MS;
        heartbeat = deps.setTimeout(() => {
          heartbeat = null;
          if (closed || which !== socket) return;
          const now = deps.now();
          // A look that comes a second late found the page busy, its messages perhaps not yet read: no verdict.
          const late = now - due > 1_000;
          if (!late && pingAt !== null && answersPings && now - pingAt >= PONG_BOUND_MS) {
            giveUp(which);
            return;
          }
          if (pingAt === null && now - lastHeard >= HEARTBEAT_MS) ping(which);
          beat(which);
        }, BEAT_MS);
      };
      const heard = () => {
        lastHeard = deps.now();
        pingAt = null;
      };

      const scheduleReconnect = () => {
        if (closed || reconnectTimer !== null) return;
        const delay = reconnectDelay(closes, deps.random);
        closes++;
        reconnectTimer = deps.setTimeout(() => {
          reconnectTimer = null;
          connect();
        }, delay);
      };

      let open = false;
      let handshake: unknown = null;
      const stopHandshake = () => {
        if (handshake !== null) deps.clearTimeout(handshake);
        handshake = null;
      };
      const onClosed = (which: LiveSocket) => {
        if (which !== socket) return;
        socket = null;
        stopHeartbeat();
        stopHandshake();
        if (stableTimer !== null) deps.clearTimeout(stableTimer);
        stableTimer = null;
        scheduleReconnect();
        if (open) {
          open = false;
          link?.lost?.();
        } else if (answersPings) {
          // A new socket refused before it opened: the service that answered before may be gone.
          link?.silent?.(lastHeard);
        }
      };

      // A silent socket is closed and replaced; its owner hears of the silence (through the close), not of a loss.
      const giveUp = (which: LiveSocket) => {
        open = false;
        onClosed(which);
        which.onopen = which.onmessage = which.onclose = null;
        try {
          which.close();
        } catch {
          // Already closing.
        }
      };

      function connect(): void {
        if (closed || socket !== null) return;
        let next: LiveSocket;
        try {
          next = new deps.WebSocket(url, [TOKEN_PROTOCOL + token]);
        } catch {
          // A token the handshake cannot carry, or no socket support: no close event will come, so this
          // counts as one.
          scheduleReconnect();
          return;
        }
        socket = next;
        if (answersPings)
          handshake = deps.setTimeout(() => {
            handshake = null;
            if (!closed && next === socket && !open) link?.silent?.(lastHeard);
          }, HANDSHAKE_BOUND_MS);
        next.onopen = () => {
          if (closed || next !== socket) return;
          stopHandshake();
          if (stableTimer !== null) deps.clearTimeout(stableTimer);
          stableTimer = deps.setTimeout(() => {
            stableTimer = null;
            closes = 0;
          }, STABLE_OPEN_MS);
          open = true;
          heard();
          ping(next);
          beat(next);
          link?.opened?.();
          bump(0);
        };
        next.onmessage = (event) => {
          if (closed || next !== socket) return;
          heard();
          const parsed = parseFrame(event?.data);
          if (parsed?.type === "pong") answersPings = true;
          if (parsed) onFrame(parsed);
        };
        next.onclose = () => onClosed(next);
        // Every error ends in a close, which reconnects.
        next.onerror = () => {};
      }

      connect();

      return () => {
        if (closed) return;
        closed = true;
        if (reconnectTimer !== null) deps.clearTimeout(reconnectTimer);
        if (stableTimer !== null) deps.clearTimeout(stableTimer);
        reconnectTimer = stableTimer = null;
        stopHeartbeat();
        stopHandshake();
        const current = socket;
        socket = null;
        try {
          current?.close();
        } catch {
          // Already closing.
        }
      };
    },
  };
}
