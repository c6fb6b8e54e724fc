// The small HTTP layer of the local service: routes, JSON answers, CORS for the client's origins.
import type { IncomingMessage, ServerResponse } from "node:http";

/** The client's origins: the desktop shell's embedded origin and the development servers. */
export const ALLOWED_ORIGINS: ReadonlySet<string> = new Set([
  "orvanet-app://localhost",
  "http://localhost:5173",
  "http://127.0.0.1:5173",
  "http://localhost:4173",
  "http://127.0.0.1:4173",
]);

const ALLOWED_HEADERS = "content-type, authorization, x-orvanet-client, x-item-id, x-attachment-id, x-filename";
const ALLOWED_METHODS = "GET, POST, PUT, PATCH, DELETE, OPTIONS";

export const JSON_LIMIT = 1024 * 1024;
export const RAW_LIMIT = 32 * 1024 * 1024;

export class HttpError extends Error {
  constructor(
    readonly status: number,
    message: string,
    readonly code?: string,
  ) {
    super(message);
  }
}

export interface Answer {
  status: number;
  /** JSON-serialisable body; undefined sends no body. */
  body?: unknown;
  /** Bytes sent as they are, with this content type. */
  raw?: { data: Buffer; contentType: string };
}

export interface Context {
  method: string;
  path: string;
  query: URLSearchParams;
  params: Record<string, string>;
  headers: IncomingMessage["headers"];
  bytes: Buffer;
  /** The JSON body (an object), or an empty object for an empty body. Throws 400 for malformed JSON. */
  json(): Record<string, unknown>;
  bearer(): string | null;
}

export type Handler = (ctx: Context) => Answer | Promise<Answer>;

interface Route {
  method: string;
  parts: string[];
  handler: Handler;
}

export class Router {
  private routes: Route[] = [];

  on(method: string, pattern: string, handler: Handler): void {
    this.routes.push({ method, parts: pattern.split("/").filter(Boolean), handler });
  }

  find(method: string, path: string): { handler: Handler; params: Record<string, string> } | "method" | null {
    const parts = path.split("/").filter(Boolean);
    let pathMatched = false;
    for (const route of this.routes) {
      if (route.parts.length !== parts.length) continue;
      const params: Record<string, string> = {};
      let ok = true;
      for (let i = 0; i < parts.length && ok; i++) {
        const want = route.parts[i]!;
        if (want.startsWith(":")) {
          try {
            params[want.slice(1)] = decodeURIComponent(parts[i]!);
          } catch {
            ok = false;
          }
        } else ok = want === parts[i];
      }
      if (!ok) continue;
      pathMatched = true;
      if (route.method === method) return { handler: route.handler, params };
    }
    return pathMatched ? "method" : null;
  }
}

export function corsHeaders(origin: string | undefined): Record<string, string> {
  if (!origin || !ALLOWED_ORIGINS.has(origin)) return {};
  return {
    "access-control-allow-origin": origin,
    "access-control-allow-headers": ALLOWED_HEADERS,
    "access-control-allow-methods": ALLOWED_METHODS,
    "access-control-max-age": "600",
    vary: "Origin",
  };
}

/**
 * Why a control request is refused, or null. The control API changes the service's state on every developer's
 * machine that runs it, so a web page must not reach it: a request a browser sends on a foreign page's behalf
 * carries that page's Origin, one through a rebound name carries a foreign Host, and a body that is not JSON is
 * what a page can send without asking first (a simple cross-site request).
 */
export function controlRefusal(method: string, headers: IncomingMessage["headers"], port: number): HttpError | null {
  const origin = headers.origin;
  if (origin !== undefined && !ALLOWED_ORIGINS.has(String(origin))) {
    return new HttpError(403, "The control API does not answer other origins.", "forbidden");
  }
  const host = String(headers.host ?? "");
  if (host !== `127.0.0.1:${port}` && host !== `localhost:${port}` && host !== `[::1]:${port}`) {
    return new HttpError(403, "The control API answers on the loopback address only.", "forbidden");
  }
  const withBody = method !== "GET" && method !== "HEAD" && method !== "DELETE";
  const type = String(headers["content-type"] ?? "")
    .split(";")[0]!
    .trim()
    .toLowerCase();
  if (withBody && type !== "application/json") {
    return new HttpError(415, "The control API takes JSON only.", "unsupported_media_type");
  }
  return null;
}

export function send(res: ServerResponse, answer: Answer, extra: Record<string, string>): void {
  if (res.writableEnded || res.destroyed) return;
  if (answer.raw) {
    res.writeHead(answer.status, {
      ...extra,
      "content-type": answer.raw.contentType,
      "content-length": answer.raw.data.length,
    });
    res.end(answer.raw.data);
    return;
  }
  if (answer.body === undefined) {
    res.writeHead(answer.status, extra);
    res.end();
    return;
  }
  const text = typeof answer.body === "string" ? answer.body : JSON.stringify(answer.body);
  const type = typeof answer.body === "string" ? "text/html; charset=utf-8" : "application/json; charset=utf-8";
  res.writeHead(answer.status, { ...extra, "content-type": type, "content-length": Buffer.byteLength(text) });
  res.end(text);
}

export function readBody(req: IncomingMessage, limit: number): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    let size = 0;
    req.on("data", (chunk: Buffer) => {
      size += chunk.length;
      if (size > limit) {
        reject(new HttpError(413, "That is too large."));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on("end", () => resolve(Buffer.concat(chunks)));
    req.on("error", reject);
  });
}

export function makeContext(req: IncomingMessage, url: URL, params: Record<string, string>, bytes: Buffer): Context {
  let parsed: Record<string, unknown> | undefined;
  return {
    method: req.method ?? "GET",
    path: url.pathname,
    query: url.searchParams,
    params,
    headers: req.headers,
    bytes,
    json() {
      if (parsed) return parsed;
      const text = bytes.toString("utf8");
      if (text.trim() === "") return (parsed = {});
      let value: unknown;
      try {
        value = JSON.parse(text);
      } catch {
        throw new HttpError(400, "The request could not be read.", "bad_json");
      }
      if (typeof value !== "object" || value === null || Array.isArray(value)) {
        throw new HttpError(400, "The request could not be read.", "bad_json");
      }
      return (parsed = value as Record<string, unknown>);
    },
    bearer() {
      const header = req.headers.authorization;
      if (typeof header !== "string" || !header.startsWith("Bearer ")) return null;
      const token = header.slice("Bearer ".length).trim();
      return token === "" ? null : token;
    },
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Small readers of request fields

export function text(value: unknown, field: string, max = 10_000): string {
  if (typeof value !== "string") throw new HttpError(422, `The field ${field} is missing.`, "invalid");
  if (value.length > max) throw new HttpError(422, `The field ${field} is too long.`, "invalid");
  return value;
}

export function optionalText(value: unknown, field: string, max = 10_000): string | null {
  if (value === undefined || value === null) return null;
  return text(value, field, max);
}

export function textList(value: unknown, field: string, max = 1000): string[] {
  if (!Array.isArray(value) || value.some((v) => typeof v !== "string") || value.length > max) {
    throw new HttpError(422, `The field ${field} must be a list of texts.`, "invalid");
  }
  return value as string[];
}
