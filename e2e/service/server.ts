// The local stand-in for the service: one HTTP server with the API, the /live socket and a control API for tests.
//
// Control API (loopback only, never logged): POST /__control/seed (a SeedInput; answers ids and a token per
// person), POST /__control/script {method?, path, answers: [{status, body?} | {hang: true} | {dropAfterCommit:
// true}]}, DELETE /__control/script, POST /__control/live {frame, target?: {companyId?, personId?, token?}},
// GET|DELETE /__control/log (the ordered request log), POST /__control/capabilities (a patch),
// POST /__control/session {companyId, personId}, GET /__control/code?email= (the last code issued),
// POST /__control/split (a SeedSplit: a suggested division of a subject that owners and admins then see),
// POST /__control/agent-run {itemId, ...fields} (an agent's run; pulls carry it), POST /__control/ai-app-request
// {appName, companyId?, id?} (an AI app asking to act for someone; answers its id).
// In-process tests can also take the service away for a while (`outage`) and hide items from one person's
// answers (`hide`).
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { agentRoutes, seedAgentRun, seedAiAppRequest } from "./agents";
import { authRoutes, issueCode } from "./auth";
import { companyRoutes } from "./company";
import {
  controlRefusal,
  corsHeaders,
  HttpError,
  JSON_LIMIT,
  makeContext,
  RAW_LIMIT,
  readBody,
  Router,
  send,
  type Answer,
  type Context,
} from "./http";
import { LiveHub, type FrameTarget } from "./live";
import { ServiceState } from "./model";
import { DEMO_EMAIL, seedCompany, seedDemo, seedSplit, type SeedInput, type SeedSplit, type Seeded } from "./seed";
import { wakeDue, workRoutes, type Services } from "./work";

/** A scripted answer for the next request to an endpoint. */
export type ScriptedAnswer =
  | { status: number; body?: unknown }
  | { hang: true }
  /**
   * The request takes effect, then the connection drops without an answer. For callers that do not resend on
   * their own: a browser may send a request again on a connection that was reset, and then never sees the
   * failure (browser tests lose answers from the page's side instead, `loseAnswers`).
   */
  | { dropAfterCommit: true }
  /** An answer of 200 whose body comes one byte a second, never ending until the connection goes. */
  | { drip: true }
  /** An answer of 200 that declares this many bytes, sent a little at a time, never whole. */
  | { oversized: number };

/**
 * How the service is away: "refuse" stops listening (connections are refused, open sockets end); "hang" takes
 * every request and live handshake and answers none until the outage ends, as a stopped process would, then
 * answers them in order; "drop" ends the open live sockets and then hangs, as when the network between goes
 * dead: the dropped socket is the only sign until a request meets the hang; "fail" answers every request and
 * live handshake with a 500 and leaves pings on the open sockets unanswered, as a service whose every handler
 * fails would.
 */
export type Outage = "refuse" | "hang" | "drop" | "fail";

export interface LoggedRequest {
  seq: number;
  method: string;
  path: string;
  query: string;
  headers: Record<string, string>;
  body: string;
  bytes: number;
  live?: boolean;
  scripted?: string;
  /** For a streamed scripted answer: the bytes written before its connection closed. */
  answered?: number;
}

export interface ServiceOptions {
  port?: number;
  host?: string;
  now?: () => number;
  /** Seeds the demo company and prints its sign-in code. */
  demo?: boolean;
  /** The client origin the stand-in provider pages return to ("/signin" there). */
  appOrigin?: string;
  /** Where console lines go (sign-in codes); silent by default. */
  print?: (line: string) => void;
}

export interface ServiceHandle {
  url: string;
  port: number;
  state: ServiceState;
  seed(input: SeedInput): Seeded;
  /** Seeds a suggested split of a subject (replacing one it had). */
  seedSplit(input: SeedSplit): { areaId: string };
  script(method: string, path: string, answers: ScriptedAnswer[]): void;
  push(frame: unknown, target?: FrameTarget): number;
  /** Takes the service away in the given way, or with null brings it back; settles once it holds. */
  outage(mode: Outage | null): Promise<void>;
  /** Leaves these items out of every pull answer of `personId` (a short loss of access) until hidden again with []. */
  hide(personId: string, itemIds: readonly string[]): void;
  requests(): LoggedRequest[];
  clearRequests(): void;
  /** The demo company and its reusable sign-in code, when seeded. */
  demo: { email: string; code: string; seeded: Seeded } | null;
  close(): Promise<void>;
}

const WAKE_TICK_MS = 1000;

const RAW_PATHS = new Set(["/attachments", "/profile-image", "/company/logo"]);

function flatHeaders(req: IncomingMessage): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [key, value] of Object.entries(req.headers)) {
    if (value !== undefined) out[key] = Array.isArray(value) ? value.join(", ") : value;
  }
  return out;
}

export async function startService(options: ServiceOptions = {}): Promise<ServiceHandle> {
  const state = new ServiceState(options.now);
  const print = options.print ?? (() => {});
  const log: LoggedRequest[] = [];
  let seq = 0;
  const scripts = new Map<string, ScriptedAnswer[]>();
  const hanging = new Set<ServerResponse>();
  let away: Outage | null = null;
  // Requests taken during a hang, answered in order when it ends.
  let held: (() => void)[] = [];
  const hidden = new Map<string, Set<string>>();

  const record = (entry: Omit<LoggedRequest, "seq">): LoggedRequest => {
    const logged = { seq: ++seq, ...entry };
    log.push(logged);
    return logged;
  };

  const live = new LiveHub(state, (entry) =>
    record({
      method: String(entry.method),
      path: String(entry.path),
      query: String(entry.query ?? ""),
      headers: {},
      body: "",
      bytes: 0,
      live: true,
    }),
  );
  const services: Services = {
    get state() {
      return state;
    },
    live,
    log: print,
  };

  const api = new Router();
  workRoutes(api, services);
  authRoutes(api, services, options.appOrigin);
  companyRoutes(api, services);
  // ---- agents and AI apps ----
  agentRoutes(api, services);

  const takeScript = (method: string, path: string): ScriptedAnswer | undefined => {
    for (const key of [`${method} ${path}`, `* ${path}`]) {
      const queue = scripts.get(key);
      if (queue && queue.length > 0) {
        const next = queue.shift()!;
        if (queue.length === 0) scripts.delete(key);
        return next;
      }
    }
    return undefined;
  };

  const handle: ServiceHandle = {
    url: "",
    port: 0,
    get state() {
      return state;
    },
    seed: (input) => seedCompany(state, input),
    seedSplit: (input) => {
      const seeded = seedSplit(state, input);
      live.bump(input.companyId);
      return seeded;
    },
    script(method, path, answers) {
      const key = `${method.toUpperCase()} ${path}`;
      scripts.set(key, [...(scripts.get(key) ?? []), ...answers]);
    },
    push: (frame, target) => live.push(frame, target),
    async outage(mode) {
      if (mode === away) return;
      const was = away;
      away = mode;
      if (was === "hang" || was === "drop") {
        live.resume();
        const waiting = held;
        held = [];
        for (const go of waiting) go();
      } else if (was === "refuse") {
        await new Promise<void>((resolve, reject) => {
          server.once("error", reject);
          server.listen(handle.port, options.host ?? "127.0.0.1", () => {
            server.off("error", reject);
            resolve();
          });
        });
      }
      live.failing = mode === "fail";
      if (mode === "hang" || mode === "drop") live.hold();
      if (mode === "drop") live.dropAll();
      if (mode === "refuse") {
        live.dropAll();
        for (const res of hanging) res.destroy();
        hanging.clear();
        const closed = new Promise<void>((resolve) => server.close(() => resolve()));
        server.closeAllConnections();
        await closed;
      }
    },
    hide(personId, itemIds) {
      if (itemIds.length === 0) hidden.delete(personId);
      else hidden.set(personId, new Set(itemIds));
    },
    requests: () => log.map((entry) => ({ ...entry, headers: { ...entry.headers } })),
    clearRequests() {
      log.length = 0;
    },
    demo: null,
    close: async () => {
      clearInterval(waker);
      away = null;
      held = [];
      for (const res of hanging) res.destroy();
      hanging.clear();
      live.close();
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };

  const control = new Router();
  control.on("POST", "/__control/seed", (ctx) => ({
    status: 200,
    body: handle.seed(ctx.json() as unknown as SeedInput),
  }));
  control.on("POST", "/__control/split", (ctx) => ({
    status: 200,
    body: handle.seedSplit(ctx.json() as unknown as SeedSplit),
  }));
  control.on("POST", "/__control/script", (ctx) => {
    const body = ctx.json();
    if (typeof body.path !== "string" || !Array.isArray(body.answers))
      throw new HttpError(422, "Give a path and answers.");
    handle.script(typeof body.method === "string" ? body.method : "*", body.path, body.answers as ScriptedAnswer[]);
    return { status: 200, body: { scripted: body.answers.length } };
  });
  control.on("DELETE", "/__control/script", () => {
    scripts.clear();
    // A scripted hang ends with its script, so no request of one test is still waiting in the next.
    for (const res of hanging) res.destroy();
    hanging.clear();
    return { status: 200, body: { cleared: true } };
  });
  control.on("POST", "/__control/live", (ctx) => {
    const body = ctx.json();
    return { status: 200, body: { sent: handle.push(body.frame, (body.target ?? {}) as FrameTarget) } };
  });
  // ---- agents and AI apps ----
  control.on("POST", "/__control/agent-run", (ctx) => ({ status: 200, body: seedAgentRun(state, ctx.json()) }));
  control.on("POST", "/__control/ai-app-request", (ctx) => ({
    status: 200,
    body: seedAiAppRequest(state, ctx.json()),
  }));
  control.on("GET", "/__control/log", () => ({ status: 200, body: { requests: handle.requests() } }));
  control.on("DELETE", "/__control/log", () => {
    handle.clearRequests();
    return { status: 200, body: { cleared: true } };
  });
  control.on("POST", "/__control/capabilities", (ctx) => {
    Object.assign(state.capabilities, ctx.json());
    return { status: 200, body: { ...state.capabilities } };
  });
  control.on("POST", "/__control/providers", (ctx) => {
    const body = ctx.json();
    const oauth = Array.isArray(body.oauth)
      ? body.oauth.filter((p): p is string => typeof p === "string")
      : state.providers.oauth;
    state.providers = {
      setupEmail: typeof body.setupEmail === "boolean" ? body.setupEmail : state.providers.setupEmail,
      magicLink: typeof body.magicLink === "boolean" ? body.magicLink : state.providers.magicLink,
      oauth,
    };
    return { status: 200, body: { ...state.providers } };
  });
  control.on("POST", "/__control/ai-budget", (ctx) => {
    const body = ctx.json();
    if (typeof body.companyId !== "string") throw new HttpError(422, "Give a company id.");
    const reason = typeof body.reason === "string" ? body.reason : null;
    state.aiBudget.set(body.companyId, { paused: body.paused === true, reason });
    return { status: 200, body: { matching: state.aiBudget.get(body.companyId) } };
  });
  control.on("POST", "/__control/session", (ctx) => {
    const body = ctx.json();
    const person = state.person(String(body.companyId ?? ""), String(body.personId ?? ""));
    if (!person) throw new HttpError(404, "No such person.");
    const session = state.mintSession(person.companyId, person.id);
    return {
      status: 200,
      body: {
        token: session.token,
        companyId: session.companyId,
        personId: session.personId,
        expiresAt: session.expiresAt,
      },
    };
  });
  control.on("GET", "/__control/code", (ctx) => {
    const record = state.codes.get(String(ctx.query.get("email") ?? "").toLowerCase());
    if (!record) throw new HttpError(404, "No code for that address.");
    return { status: 200, body: { code: record.code, linkToken: record.linkToken } };
  });

  async function serve(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    if ((away === "hang" || away === "drop") && !url.pathname.startsWith("/__control/")) {
      held.push(() => {
        if (!res.destroyed) serve(req, res).catch((error) => send(res, errorAnswer(error), {}));
      });
      return;
    }
    const method = (req.method ?? "GET").toUpperCase();
    const cors = corsHeaders(typeof req.headers.origin === "string" ? req.headers.origin : undefined);
    if (method === "OPTIONS") {
      // A preflight from an origin that is not the client's gets no permission.
      send(res, { status: Object.keys(cors).length > 0 ? 204 : 403 }, cors);
      return;
    }
    const isControl = url.pathname.startsWith("/__control/");
    if (away === "fail" && !isControl) {
      req.resume();
      send(res, { status: 500, body: { error: "The local service failed.", code: "internal" } }, cors);
      return;
    }
    if (isControl) {
      const refusal = controlRefusal(method, req.headers, (server.address() as AddressInfo).port);
      if (refusal) {
        req.resume();
        send(res, errorAnswer(refusal), {});
        return;
      }
    }
    const raw = RAW_PATHS.has(url.pathname);
    let bytes: Buffer;
    try {
      bytes = await readBody(req, raw ? RAW_LIMIT : JSON_LIMIT);
    } catch (error) {
      send(res, errorAnswer(error), cors);
      return;
    }
    const router = isControl ? control : api;
    const found = router.find(method, url.pathname);

    let scripted: ScriptedAnswer | undefined;
    let entry: LoggedRequest | undefined;
    if (!isControl) {
      scripted = takeScript(method, url.pathname);
      const textual = !raw || String(req.headers["content-type"] ?? "").includes("json");
      entry = record({
        method,
        path: url.pathname,
        query: url.search,
        headers: flatHeaders(req),
        body: textual ? bytes.toString("utf8") : "",
        bytes: bytes.length,
        ...(scripted ? { scripted: JSON.stringify(scripted) } : {}),
      });
    }
    if (scripted && "hang" in scripted) {
      hanging.add(res);
      res.on("close", () => hanging.delete(res));
      return;
    }
    if (scripted && ("drip" in scripted || "oversized" in scripted)) {
      const declared = "oversized" in scripted ? { "content-length": String(scripted.oversized) } : {};
      res.writeHead(200, { "content-type": "application/json", ...cors, ...declared });
      res.write("{");
      let written = 1;
      const piece = "oversized" in scripted ? " ".repeat(64 * 1024) : " ";
      const timer = setInterval(
        () => {
          res.write(piece);
          written += piece.length;
        },
        "oversized" in scripted ? 50 : 1_000,
      );
      hanging.add(res);
      res.on("close", () => {
        clearInterval(timer);
        hanging.delete(res);
        if (entry) entry.answered = written;
      });
      return;
    }
    if (scripted && "status" in scripted) {
      const body =
        scripted.body === undefined ? { error: `Scripted ${scripted.status}.`, code: "scripted" } : scripted.body;
      send(res, { status: scripted.status, body: body === null ? undefined : body }, cors);
      return;
    }

    let answer: Answer;
    if (found === null) answer = { status: 404, body: { error: "Not found.", code: "not_found" } };
    else if (found === "method") answer = { status: 405, body: { error: "Method not allowed.", code: "method" } };
    else {
      // Snoozes that ended since the last tick are woken before anyone reads the work.
      if (!isControl) wakeDue(services);
      try {
        const ctx: Context = makeContext(req, url, found.params, bytes);
        answer = await found.handler(ctx);
      } catch (error) {
        answer = errorAnswer(error);
      }
    }
    if (scripted && "dropAfterCommit" in scripted) {
      req.socket.destroy();
      return;
    }
    send(res, hiding(req, url, answer), cors);
  }

  // A pull answer (or an operation answer's changes) without the items hidden from the asking person.
  function hiding(req: IncomingMessage, url: URL, answer: Answer): Answer {
    if (hidden.size === 0 || answer.status !== 200 || typeof answer.body !== "object" || answer.body === null)
      return answer;
    const header = String(req.headers.authorization ?? "");
    const session = header.startsWith("Bearer ") ? state.sessionOf(header.slice(7)) : null;
    const gone = session ? hidden.get(session.person.id) : undefined;
    if (!gone) return answer;
    const strip = (sync: Record<string, unknown>): Record<string, unknown> => {
      const keep = (id: unknown) => typeof id !== "string" || !gone.has(id);
      const list = (value: unknown, pick: (entry: any) => unknown) =>
        Array.isArray(value) ? value.filter((e) => keep(pick(e))) : value;
      return {
        ...sync,
        items: list(sync.items, (i) => i?.id),
        events: list(sync.events, (e) => e?.itemId),
        readableItemIds: list(sync.readableItemIds, (id) => id),
        notifications: list(sync.notifications, (n) => n?.itemId),
      };
    };
    const body = answer.body as Record<string, unknown>;
    if (url.pathname === "/sync") return { ...answer, body: strip(body) };
    if (url.pathname === "/ops" && typeof body.sync === "object" && body.sync !== null) {
      return { ...answer, body: { ...body, sync: strip(body.sync as Record<string, unknown>) } };
    }
    return answer;
  }

  const server = createServer((req, res) => {
    serve(req, res).catch((error) => send(res, errorAnswer(error), {}));
  });
  live.attach(server);
  // Snoozed work comes back at its time whether or not anyone asks.
  const waker = setInterval(() => wakeDue(services), WAKE_TICK_MS);
  waker.unref();

  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port ?? 0, options.host ?? "127.0.0.1", () => resolve());
  });
  const port = (server.address() as AddressInfo).port;
  handle.url = `http://127.0.0.1:${port}`;
  handle.port = port;

  if (options.demo) {
    const seeded = seedDemo(state);
    const { code } = issueCode(services, DEMO_EMAIL, true);
    handle.demo = { email: DEMO_EMAIL, code, seeded };
  }
  return handle;
}

function errorAnswer(error: unknown): Answer {
  if (error instanceof HttpError) {
    return {
      status: error.status,
      body: error.code ? { error: error.message, code: error.code } : { error: error.message },
    };
  }
  return { status: 500, body: { error: "The local service failed.", code: "internal" } };
}
