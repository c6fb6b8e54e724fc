// The desktop sign-in hand-off: the app asks for a sign-in e-mail with a challenge, keeps the verifier in the
// credential vault, and finishes when the e-mail's link comes back through the `orvanet` link scheme
// ("orvanet://auth/sign-in#token=…&state=…"). Only a link whose state matches the pending sign-in is redeemed.
import { isRecord } from "@orvanet/shared";
import { hostBridge, invoke, listen } from "../../shell/bridge";
import { EVENTS } from "../../shell/commands";
import { copy } from "../../copy";
import { apiBase, requestSignIn, type DesktopProof, type Session, failureText } from "../api";
import { saveSession, sessionCommand } from "./vault";
import { redeemSignIn } from "./sign-in";
import { platform } from "../../shell/platform";
import { fragmentParams, replaceAddress } from "../../shell/address";

export const DESKTOP_SIGN_IN_LINK = "orvanet://auth/sign-in";
export const DESKTOP_SIGN_IN_MS = 15 * 60 * 1000;
export const DEEP_LINK_EVENT = EVENTS.deepLink;

const SECRET = /^[A-Za-z0-9_-]{43}$/;
const LINK_TOKEN = /^[A-Za-z0-9_-]{20,512}$/;
const SIX_DIGITS = /^\d{6}$/;

export interface PendingDesktopSignIn {
  email: string;
  verifier: string;
  state: string;
  /** Milliseconds since the epoch. */
  expiresAt: number;
}

/** True when the page runs inside the desktop shell. */
export const desktopAuth: boolean = platform.isDesktop;

export const desktopSignInNamespace = (): string => `${apiBase}#desktop-sign-in-v1`;

interface Deps {
  now: () => number;
  random: (bytes: Uint8Array) => Uint8Array;
}

const deps: Deps = {
  now: () => Date.now(),
  random: (bytes) => crypto.getRandomValues(bytes),
};

/** Tests fix the clock and the random source; call with nothing to restore. */
export function setDesktopSignInDeps(next?: Partial<Deps>): void {
  deps.now = next?.now ?? (() => Date.now());
  deps.random = next?.random ?? ((bytes) => crypto.getRandomValues(bytes));
}

// ---------------------------------------------------------------------------------------------------------------
// The vault entry, written and read without a read-back, as the session commands of the shell give them.

const readPending = (): Promise<unknown> =>
  sessionCommand("secure_session_read", { namespace: desktopSignInNamespace() });
const writePending = (record: PendingDesktopSignIn): Promise<unknown> =>
  sessionCommand("secure_session_write", { namespace: desktopSignInNamespace(), value: JSON.stringify(record) });
const deletePending = (): Promise<unknown> =>
  sessionCommand("secure_session_delete", { namespace: desktopSignInNamespace() });

function base64Url(bytes: Uint8Array): string {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function secret(): string {
  return base64Url(deps.random(new Uint8Array(32)));
}

async function challengeOf(verifier: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(verifier));
  return base64Url(new Uint8Array(digest));
}

/** Compares two secrets without stopping at the first difference. */
export function sameSecret(a: string, b: string): boolean {
  if (a.length !== b.length) return false;
  let difference = 0;
  for (let i = 0; i < a.length; i++) difference |= a.charCodeAt(i) ^ b.charCodeAt(i);
  return difference === 0;
}

function soundPending(value: unknown, now: number): PendingDesktopSignIn | null {
  if (!isRecord(value)) return null;
  const record = value;
  if (typeof record.email !== "string" || typeof record.verifier !== "string" || typeof record.state !== "string") {
    return null;
  }
  if (!SECRET.test(record.verifier) || !SECRET.test(record.state)) return null;
  const expiresAt = record.expiresAt;
  if (typeof expiresAt !== "number" || !Number.isFinite(expiresAt)) return null;
  if (expiresAt <= now || expiresAt > now + DESKTOP_SIGN_IN_MS) return null;
  return { email: record.email, verifier: record.verifier, state: record.state, expiresAt };
}

/** The token and state of a desktop sign-in link, or null when the text is not one. */
export function parseDesktopSignInLink(link: unknown): { token: string; state: string } | null {
  if (typeof link !== "string" || !link.startsWith(`${DESKTOP_SIGN_IN_LINK}#`)) return null;
  let url: URL;
  try {
    url = new URL(link);
  } catch {
    return null;
  }
  const params = fragmentParams(url);
  const tokens = params.getAll("token");
  const states = params.getAll("state");
  if (tokens.length !== 1 || states.length !== 1) return null;
  const [token] = tokens;
  const [state] = states;
  if (!LINK_TOKEN.test(token!) || !SECRET.test(state!)) return null;
  return { token: token!, state: state! };
}

// ---------------------------------------------------------------------------------------------------------------
// The controller

let pending: PendingDesktopSignIn | null = null;
let beforeAdoption: (() => Promise<unknown>) | null = null;
// Finishes run one at a time: two links arriving together never redeem side by side.
let finishing: Promise<unknown> = Promise.resolve();

/** Registers the step run before a new session is stored (the record is saved first); null removes it. */
export function beforeDesktopSignInAdoption(step: (() => Promise<unknown>) | null): void {
  beforeAdoption = step;
}

export type DesktopFinish = { url: string } | { code: string; email: string };

async function adopt(session: Session): Promise<void> {
  if (beforeAdoption) await beforeAdoption();
  await saveSession(session);
  pending = null;
  try {
    await deletePending();
  } catch {
    // The entry is useless now (its state was redeemed) and expires by itself.
  }
}

async function finishNow(input: DesktopFinish): Promise<boolean> {
  // The link's token, or the six-digit code typed with the pending request's address.
  let secret: string;
  let email: string | undefined;
  if ("url" in input) {
    const link = parseDesktopSignInLink(input.url);
    if (!link) throw new Error(copy.accounts.signInLinkInvalid);
    if (!pending) return false;
    // A link that does not carry this device's state was not asked for here: it could be anyone's sign-in.
    if (!sameSecret(link.state, pending.state)) throw new Error(copy.accounts.desktopLinkMismatch);
    secret = link.token;
  } else {
    if (!pending || !SIX_DIGITS.test(input.code)) return false;
    if (input.email.trim().toLowerCase() !== pending.email.trim().toLowerCase()) return false;
    secret = input.code;
    email = pending.email;
  }
  if (pending.expiresAt <= deps.now()) {
    pending = null;
    await deletePending().catch(() => {});
    throw new Error(copy.core.signInExpiredCode);
  }
  const proof: DesktopProof = { verifier: pending.verifier, state: pending.state };
  const session = await redeemSignIn(secret, email, proof);
  await adopt(session);
  return true;
}

export const desktopSignIn = {
  /** The pending request's e-mail, or null. */
  get pending(): { email: string } | null {
    return pending ? { email: pending.email } : null;
  },

  /** Starts a desktop sign-in: keeps the verifier in the vault and asks the service for the e-mail. */
  async request(email: string): Promise<void> {
    const verifier = secret();
    const state = secret();
    const record: PendingDesktopSignIn = { email, verifier, state, expiresAt: deps.now() + DESKTOP_SIGN_IN_MS };
    const challenge = await challengeOf(verifier);
    await writePending(record);
    pending = record;
    await requestSignIn(email, { challenge, state });
  },

  /** True when a session was adopted, false when there was nothing to finish. */
  finish(input: DesktopFinish): Promise<boolean> {
    const run = finishing.then(
      () => finishNow(input),
      () => finishNow(input),
    );
    finishing = run.catch(() => {});
    return run;
  },

  async cancel(): Promise<void> {
    pending = null;
    await deletePending();
  },

  /** Reads back a pending sign-in from the vault; an unsound or expired one is deleted. */
  async restore(): Promise<void> {
    const text = await readPending();
    if (text === null || text === undefined) {
      pending = null;
      return;
    }
    let value: unknown = null;
    try {
      value = typeof text === "string" ? JSON.parse(text) : null;
    } catch {
      value = null;
    }
    const kept = soundPending(value, deps.now());
    if (kept) {
      pending = kept;
      return;
    }
    pending = null;
    await deletePending();
  },
};

/** Forgets a sign-in still waiting for its code or link, once a session exists. Never rejects. */
export async function clearPendingSignIn(): Promise<void> {
  if (!pending) return;
  pending = null;
  try {
    await deletePending();
  } catch {
    // The entry expires by itself and is dropped at the next restore.
  }
}

function linksOf(payload: unknown): string[] {
  const list = Array.isArray(payload) ? payload : [payload];
  return list.filter((entry): entry is string => typeof entry === "string" && entry.startsWith(DESKTOP_SIGN_IN_LINK));
}

/**
 * Listens for sign-in links from the link scheme (the one that started the app too) and finishes each.
 * Resolves with the function that stops listening; rejects when the links cannot be heard.
 */
export async function listenDesktopSignIn(
  onComplete: () => void,
  onError: (message: string) => void,
): Promise<() => void> {
  const bridge = hostBridge();
  if (!bridge) throw new Error(copy.shell.emailLinksUnavailable);
  let stopped = false;
  const take = (payload: unknown): void => {
    for (const url of linksOf(payload)) {
      desktopSignIn.finish({ url }).then(
        (adopted) => {
          if (adopted && !stopped) onComplete();
        },
        (error: unknown) => {
          if (!stopped) onError(failureText(error));
        },
      );
    }
  };
  const unlisten = await listen(bridge, DEEP_LINK_EVENT, (event) => take(event.payload));
  try {
    take(await invoke(bridge, "plugin:deep-link|get_current"));
  } catch {
    // No launch link to look at.
  }
  return () => {
    stopped = true;
    unlisten();
  };
}

/**
 * On the browser page "/desktop-sign-in": the desktop link built from the page's fragment (the empty text when it
 * is not a valid one), with the fragment taken out of the address. Null on every other path.
 */
export function captureDesktopHandoff(): string | null {
  if (window.location.pathname !== "/desktop-sign-in") return null;
  const link = DESKTOP_SIGN_IN_LINK + window.location.hash;
  try {
    replaceAddress("/desktop-sign-in");
  } catch {
    // The fragment stays in the address; the link is still offered.
  }
  return parseDesktopSignInLink(link) ? link : "";
}
