// The bridge as the page sees it, injected by the desktop shell into the client's top frame before any page script:
// invoke/listen/emit, talking to the relay in the bridge's own script world through events on the document. Calls
// made before the relay has answered the greeting wait for it. Built on its own into the shell (never imported by
// the client, which finds the result as `window.__ORVANET_IPC__`).
import type { HostBridge, ShellEvent, Unlisten } from "../bridge";

interface Waiting {
  resolve: (value: unknown) => void;
  reject: (reason: string) => void;
}

type Handler = (event: ShellEvent) => void;

interface Reply {
  ok: boolean;
  value?: unknown;
  error?: unknown;
  tail?: unknown;
  fetch?: unknown;
  token?: unknown;
}

// The page's own fetch as it was before any page script ran.
const fetchOwn: typeof fetch | undefined = typeof window.fetch === "function" ? window.fetch.bind(window) : undefined;

// A member the shell kept aside (named in `fetch`, held as null) is read once from the app scheme under its token.
async function fetchMember(head: Reply): Promise<Reply> {
  const value = head.value as Record<string, unknown> | null;
  const name = head.fetch as string;
  const token = head.token;
  if (
    head.ok !== true ||
    typeof token !== "string" ||
    !/^[0-9a-f]{32,}$/.test(token) ||
    value === null ||
    typeof value !== "object" ||
    !Object.prototype.hasOwnProperty.call(value, name) ||
    value[name] !== null ||
    !fetchOwn
  )
    throw new Error("unreadable");
  const response = await fetchOwn(`${location.protocol}//${location.host}/reply/${token}`, {
    cache: "no-store",
    credentials: "same-origin",
  });
  if (!response.ok) throw new Error("unreadable");
  // The shell may send it compressed: it crosses the web view in far fewer pieces.
  const gzip = (response.headers.get("content-type") ?? "").startsWith("application/gzip");
  if (gzip && !response.body) throw new Error("unreadable");
  value[name] = gzip
    ? await new Response(response.body!.pipeThrough(new DecompressionStream("gzip"))).text()
    : await response.text();
  delete head.fetch;
  delete head.token;
  return head;
}

// The shell's reply: an envelope, or an envelope, a line feed and the text of the one member it names in `tail`
// (held as null inside it), which travels unescaped because it may be megabytes long. An envelope naming a member
// in `fetch` is completed by fetchMember.
function readReply(text: string): Reply {
  const cut = text.indexOf("\n");
  if (cut >= 0) {
    let head: Reply | null = null;
    try {
      head = JSON.parse(text.slice(0, cut)) as Reply;
    } catch {
      // Not an envelope of its own: the whole text is read below.
    }
    if (head !== null && typeof head === "object" && typeof head.tail === "string") {
      const value = head.value as Record<string, unknown> | null;
      const name = head.tail;
      if (
        head.ok !== true ||
        value === null ||
        typeof value !== "object" ||
        !Object.prototype.hasOwnProperty.call(value, name) ||
        value[name] !== null
      )
        throw new Error("unreadable");
      value[name] = text.slice(cut + 1);
      delete head.tail;
      return head;
    }
  }
  return JSON.parse(text) as Reply;
}

// Arguments shorter than this stay inside the envelope.
const CALL_TAIL_MIN = 64 * 1024;

// A well-formed text reads back in the shell as it was sent; one with a lone surrogate stays escaped in the
// envelope, where the shell refuses it as it always did.
function wellFormed(text: string): boolean {
  const check = (text as { isWellFormed?: () => boolean }).isWellFormed;
  return typeof check === "function" && check.call(text);
}

// The call's text: its envelope, or, for a call with one long text argument (a whole record, for a save), an
// envelope that holds that argument as null and names it in `tail`, a line feed, then the text as it is. Escaping
// megabytes into the envelope on every save made one more copy of the record here and in the shell, and the shell
// had to read every escape back.
function callMessage(cmd: string, args: Record<string, unknown>): string {
  for (const [name, value] of Object.entries(args)) {
    if (typeof value !== "string" || value.length < CALL_TAIL_MIN || !wellFormed(value)) continue;
    return `${JSON.stringify({ cmd, args: { ...args, [name]: null }, tail: name })}\n${value}`;
  }
  return JSON.stringify({ cmd, args });
}

function install(): void {
  const doc = document;
  const pending = new Map<number, Waiting>();
  const queued: [number, string][] = [];
  const handlers = new Map<string, Set<Handler>>();
  let next = 1;
  let ready = false;
  // "<id>\n<message>": the message (a whole record, for a save) crosses as it was made, not escaped once more.
  const send = (id: number, message: string) =>
    doc.dispatchEvent(new CustomEvent("orvanet-bridge:call", { detail: `${id}\n${message}` }));
  doc.addEventListener("orvanet-bridge:ready", () => {
    if (ready) return;
    ready = true;
    for (const [id, message] of queued.splice(0)) send(id, message);
  });
  doc.addEventListener("orvanet-bridge:reply", (e) => {
    const detail = (e as CustomEvent<unknown>).detail;
    const cut = typeof detail === "string" ? detail.indexOf("\n") : -1;
    if (cut < 0) return;
    let id: unknown;
    try {
      id = JSON.parse((detail as string).slice(0, cut));
    } catch {
      return;
    }
    const waiting = typeof id === "number" ? pending.get(id) : undefined;
    if (!waiting) return;
    pending.delete(id as number);
    const unreadable = () => waiting.reject("The shell sent an answer that could not be read.");
    const settle = (reply: Reply) => {
      if (reply.ok) waiting.resolve(reply.value);
      else waiting.reject(String(reply.error));
    };
    let reply: Reply;
    try {
      reply = readReply((detail as string).slice(cut + 1));
    } catch {
      unreadable();
      return;
    }
    if (reply !== null && typeof reply === "object" && typeof reply.fetch === "string")
      fetchMember(reply).then(settle, unreadable);
    else settle(reply);
  });
  const invoke = <T>(cmd: string, args?: Record<string, unknown>): Promise<T> =>
    new Promise<T>((resolve, reject) => {
      const message = callMessage(cmd, args === undefined ? {} : args);
      const id = next++;
      pending.set(id, { resolve: resolve as (value: unknown) => void, reject });
      if (ready) send(id, message);
      else queued.push([id, message]);
    });
  const listen = async <T>(event: string, handler: (event: ShellEvent<T>) => void): Promise<Unlisten> => {
    let set = handlers.get(event);
    if (!set) {
      set = new Set();
      handlers.set(event, set);
      await invoke("plugin:event|listen", { event });
    }
    set.add(handler as Handler);
    return () => {
      const current = handlers.get(event);
      if (!current || !current.delete(handler as Handler) || current.size > 0) return;
      handlers.delete(event);
      invoke("plugin:event|unlisten", { event }).catch(() => {});
    };
  };
  const emit = (event: string, payload?: unknown): Promise<void> =>
    invoke("plugin:event|emit", { event, payload: payload === undefined ? null : payload }).then(() => undefined);
  const dispatch = (event: string, payloadText: string) => {
    const set = handlers.get(event);
    if (!set) return;
    let payload: unknown = null;
    try {
      payload = JSON.parse(payloadText);
    } catch {
      return;
    }
    for (const h of [...set]) {
      try {
        h({ event, payload });
      } catch (e) {
        setTimeout(() => {
          throw e;
        });
      }
    }
  };
  doc.addEventListener("orvanet-bridge:event", (e) => {
    let delivered: { e: unknown; p: unknown };
    try {
      delivered = JSON.parse((e as CustomEvent<string>).detail);
    } catch {
      return;
    }
    dispatch(String(delivered.e), String(delivered.p));
  });
  const bridge: HostBridge & { dispatch: typeof dispatch } = { invoke, listen, emit, dispatch };
  Object.defineProperty(window, "__ORVANET_IPC__", {
    value: Object.freeze(bridge),
    writable: false,
    configurable: false,
    enumerable: false,
  });
  // Links meant for a new window (or Ctrl/Shift clicks) leave the web view through the opener.
  window.addEventListener("click", (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.altKey || e.metaKey) return;
    const path = e.composedPath ? e.composedPath() : [];
    const link = path.find(
      (n): n is HTMLAnchorElement | SVGAElement => n instanceof HTMLAnchorElement || n instanceof SVGAElement,
    );
    if (!link) return;
    const raw = link instanceof SVGAElement ? link.href.baseVal : link.href;
    if (!raw) return;
    let url: URL;
    try {
      url = new URL(raw, document.baseURI);
    } catch {
      return;
    }
    const target = link instanceof SVGAElement ? link.getAttribute("target") : link.target;
    if (target !== "_blank" && !e.ctrlKey && !e.shiftKey) return;
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    e.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
  doc.dispatchEvent(new CustomEvent("orvanet-bridge:hello"));
}

if (!window.__ORVANET_IPC__) install();
