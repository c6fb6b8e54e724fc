// The one JSON request primitive, its error kind, and the raw-body requests.
import { isRecord } from "@orvanet/shared";
import { copy } from "../../copy";
import { clientName, currentTransport, requestBase, type Transport } from "./config";

// Failures of requests that got no answer at all; the same objects travel on, so callers still tell them apart.
const unanswered = new WeakSet<object>();

function noteUnanswered(error: unknown): void {
  if (typeof error === "object" && error !== null) unanswered.add(error);
}

/** A non-2xx answer of the service. */
export class ApiError extends Error {
  readonly status: number;
  readonly code?: string;

  constructor(message: string, status: number, code?: string) {
    super(message);
    this.name = "ApiError";
    this.status = status;
    if (code !== undefined) this.code = code;
  }
}

/** A 4xx other than 408 and 429: the service has decided, and asking again gets the same answer. */
export function finalRefusal(status: number): boolean {
  return status >= 400 && status < 500 && status !== 408 && status !== 429;
}

/** The most of a JSON answer that is read; a larger one is refused before it is read whole. */
export const JSON_ANSWER_LIMIT = 32 * 1024 * 1024;
/** A snapshot may be as large as the device's record, which keeps it (128 MiB). */
export const SNAPSHOT_ANSWER_LIMIT = 134_217_728;
/**
 * An answer whose body comes slower than this on average, once it has had `BODY_GRACE_MS`, counts as unanswered:
 * a service that drips its answer is as good as away, and the bound of the whole request is far longer.
 */
export const MIN_BODY_BYTES_PER_S = 1_024;
export const BODY_GRACE_MS = 8_000;

/** An answer larger than the request's limit, refused before it was read whole; a person reads the plain failure. */
export class AnswerTooLarge extends Error {
  constructor() {
    super(copy.err.generic);
    this.name = "AnswerTooLarge";
  }
}

export interface RequestInit {
  method?: string;
  body?: string;
  signal?: AbortSignal;
  /** The largest answer body read, in bytes (default `JSON_ANSWER_LIMIT`). */
  limit?: number;
  /** The message of a refusal that carries no text of the service's own (default `copy.err.generic`). */
  fallback?: string;
}

/**
 * A signal that aborts when the caller's does or when the bound passes. A bound that passes aborts with a
 * "TimeoutError", the same failure the platform gives for any request that gets no answer.
 */
function bounded(
  ms: number,
  outer?: AbortSignal,
): { signal: AbortSignal; abort: (reason: unknown) => void; done: () => void } {
  const controller = new AbortController();
  const onAbort = () => controller.abort(outer?.reason);
  if (outer) {
    if (outer.aborted) controller.abort(outer.reason);
    else outer.addEventListener("abort", onAbort, { once: true });
  }
  const timer = setTimeout(
    () => controller.abort(new DOMException("The service did not answer in time.", "TimeoutError")),
    ms,
  );
  return {
    signal: controller.signal,
    abort: (reason) => controller.abort(reason),
    done: () => {
      clearTimeout(timer);
      outer?.removeEventListener("abort", onAbort);
    },
  };
}

/**
 * The answer's text, refused as too large from its declared length or once more than `limit` bytes came, and
 * cut short as unanswered when it comes slower than the floor. Either way the request is aborted, so nothing
 * more is read.
 */
async function readBody(response: Response, limit: number, abort: (reason: unknown) => void): Promise<string> {
  const declared = Number(response.headers?.get?.("content-length") ?? Number.NaN);
  if (Number.isFinite(declared) && declared > limit) {
    abort(new AnswerTooLarge());
    throw new AnswerTooLarge();
  }
  const body = response.body;
  if (!body || typeof body.getReader !== "function") {
    const text = await response.text();
    if (text.length > limit) throw new AnswerTooLarge();
    return text;
  }
  const reader = body.getReader();
  const decoder = new TextDecoder();
  const parts: string[] = [];
  const started = Date.now();
  let bytes = 0;
  let slow = false;
  const watch = setInterval(() => {
    const elapsed = Date.now() - started;
    if (elapsed < BODY_GRACE_MS || bytes >= (elapsed / 1_000) * MIN_BODY_BYTES_PER_S) return;
    slow = true;
    abort(new DOMException("The service did not answer in time.", "TimeoutError"));
  }, 1_000);
  try {
    for (;;) {
      let chunk: ReadableStreamReadResult<Uint8Array>;
      try {
        chunk = await reader.read();
      } catch (error) {
        noteUnanswered(error);
        throw error;
      }
      if (slow) throw unansweredError();
      if (chunk.done) break;
      bytes += chunk.value.byteLength;
      if (bytes > limit) {
        abort(new AnswerTooLarge());
        throw new AnswerTooLarge();
      }
      parts.push(decoder.decode(chunk.value, { stream: true }));
    }
    parts.push(decoder.decode());
    return parts.join("");
  } finally {
    clearInterval(watch);
  }
}

function unansweredError(): Error {
  const error = new DOMException("The service did not answer in time.", "TimeoutError");
  noteUnanswered(error);
  return error;
}

function parseBody(text: string): unknown {
  if (text === "") return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

function errorText(body: unknown): string | undefined {
  if (!isRecord(body)) return undefined;
  const error = body.error;
  return typeof error === "string" ? error : undefined;
}

function errorCode(body: unknown): string | undefined {
  if (!isRecord(body)) return undefined;
  const code = body.code;
  return typeof code === "string" ? code : undefined;
}

/**
 * One JSON request. Resolves with the parsed answer (null for an empty or non-JSON 2xx answer); a non-2xx answer
 * fails with `ApiError`; no answer at all (no network, refused, aborted, or unanswered within the bound) fails
 * with the platform's own failure. Never retries.
 */
export async function request<T = unknown>(path: string, init: RequestInit = {}, token?: string): Promise<T> {
  const headers: Record<string, string> = {
    "content-type": "application/json",
    "x-orvanet-client": clientName,
  };
  if (token) headers.authorization = `Bearer ${token}`;
  const { fetch, requestTimeoutMs } = currentTransport();
  const bound = bounded(requestTimeoutMs, init.signal);
  try {
    const response = await fetch(requestBase() + path, {
      method: init.method ?? "GET",
      headers,
      body: init.body,
      signal: bound.signal,
    }).catch((error: unknown) => {
      noteUnanswered(error);
      throw error;
    });
    const body = parseBody(await readBody(response, init.limit ?? JSON_ANSWER_LIMIT, bound.abort));
    if (response.status < 200 || response.status > 299) {
      throw new ApiError(errorText(body) ?? init.fallback ?? copy.err.generic, response.status, errorCode(body));
    }
    return body as T;
  } finally {
    bound.done();
  }
}

/**
 * The sentence a person reads for a failed call: the service's or this app's own words; for a request that got
 * no answer a plain one about the connection instead of the platform's wording ("Failed to fetch"); and for a
 * fault of the script itself the fallback, never its programmer's text.
 */
export function failureText(error: unknown, fallback: string = copy.err.generic): string {
  if (typeof error === "object" && error !== null && unanswered.has(error)) return copy.err.unreachable;
  if (
    error instanceof TypeError ||
    error instanceof RangeError ||
    error instanceof ReferenceError ||
    error instanceof SyntaxError
  )
    return fallback;
  return error instanceof Error && error.message !== "" ? error.message : fallback;
}

/** The same primitive under the name the feature modules use. */
export const apiRequest = request;

export interface RawInit {
  method: string;
  headers: Record<string, string>;
  body?: BodyInit;
  signal?: AbortSignal;
  timeoutMs?: number;
  /**
   * Where the platform reports progress: the request fails only after this long without any byte going out or
   * coming back, however long it takes in all (`timeoutMs` then bounds only a platform that cannot report it).
   */
  idleMs?: number;
}

/** A request with a body of its own and exactly the given headers (no client-kind header). */
export async function rawRequest(path: string, init: RawInit): Promise<{ status: number; ok: boolean; text: string }> {
  const { fetch, upload, uploadTimeoutMs } = currentTransport();
  if (upload && init.idleMs !== undefined) return progressBounded(upload, path, init, init.idleMs);
  const bound = bounded(init.timeoutMs ?? uploadTimeoutMs, init.signal);
  try {
    const response = await fetch(requestBase() + path, {
      method: init.method,
      headers: init.headers,
      body: init.body,
      signal: bound.signal,
    }).catch((error: unknown) => {
      noteUnanswered(error);
      throw error;
    });
    const text = await response.text();
    return { status: response.status, ok: response.status >= 200 && response.status <= 299, text };
  } finally {
    bound.done();
  }
}

async function progressBounded(
  upload: NonNullable<Transport["upload"]>,
  path: string,
  init: RawInit,
  idleMs: number,
): Promise<{ status: number; ok: boolean; text: string }> {
  let bound = bounded(idleMs, init.signal);
  const controller = new AbortController();
  const follow = (signal: AbortSignal) =>
    signal.addEventListener("abort", () => controller.abort(signal.reason), { once: true });
  follow(bound.signal);
  // Each stretch of progress starts the idle bound again.
  const progress = () => {
    if (controller.signal.aborted) return;
    bound.done();
    bound = bounded(idleMs, init.signal);
    follow(bound.signal);
  };
  try {
    const answer = await upload(
      requestBase() + path,
      {
        method: init.method,
        headers: init.headers,
        ...(init.body !== undefined ? { body: init.body } : {}),
        signal: controller.signal,
      },
      progress,
    ).catch((error: unknown) => {
      noteUnanswered(error);
      throw error;
    });
    return { status: answer.status, ok: answer.status >= 200 && answer.status <= 299, text: answer.text };
  } finally {
    bound.done();
  }
}

/** Reads a raw answer's JSON, or null. */
export function rawJson(text: string): unknown {
  return parseBody(text);
}

/** The service's own `error` text of an answer body, when it has one. */
export function serviceError(text: string): string | undefined {
  return errorText(parseBody(text));
}

const REVOKE_TIMEOUT_MS = 5_000;

/** Ends a session on the service in the background; nobody waits for it and its failures are ignored. */
export function revoke(token: string): void {
  if (!token) return;
  void rawRequest("/auth/signout", {
    method: "POST",
    headers: { authorization: `Bearer ${token}` },
    timeoutMs: REVOKE_TIMEOUT_MS,
  }).catch(() => {});
}

const REACHABLE_TIMEOUT_MS = 2_500;

async function healthCheck(): Promise<boolean> {
  try {
    const answer = await rawRequest("/health", { method: "GET", headers: {}, timeoutMs: REACHABLE_TIMEOUT_MS });
    return answer.ok;
  } catch {
    return false;
  }
}

// The boot's health check, sent while the session opens and the application's part loads (the page's first
// request to the service also starts the web view's network side); the first question after it takes its answer.
// An answer that came back more than a few seconds before the question (the application's part failed to load
// and was tried again later) is too old to stand for now, and a fresh check is sent instead.
const AHEAD_FRESH_MS = 5_000;
let checkedAhead = false;
let ahead: Promise<boolean> | null = null;
let aheadAnsweredAt: number | null = null;

/** Sends the health check of the page's first reachability question now; once per page. Answers when it is back. */
export async function checkReachableAhead(): Promise<void> {
  if (checkedAhead) return;
  checkedAhead = true;
  ahead = healthCheck().then((answer) => {
    aheadAnsweredAt = Date.now();
    return answer;
  });
  await ahead;
}

/** A fresh health check, never the boot's early one: whether the service answers right now. */
export function reachableNow(): Promise<boolean> {
  return healthCheck();
}

/** Whether the service answers its health check with 2xx within 2.5 s. */
export function reachable(): Promise<boolean> {
  const early = ahead;
  ahead = null;
  const fresh = aheadAnsweredAt === null || Date.now() - aheadAnsweredAt <= AHEAD_FRESH_MS;
  return early && fresh ? early : healthCheck();
}
