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

function install(): void {
  const doc = document;
  const pending = new Map<number, Waiting>();
  const queued: [number, string][] = [];
  const handlers = new Map<string, Set<Handler>>();
  let next = 1;
  let ready = false;
  const send = (id: number, message: string) =>
    doc.dispatchEvent(new CustomEvent("orvanet-bridge:call", { detail: JSON.stringify({ id, message }) }));
  doc.addEventListener("orvanet-bridge:ready", () => {
    if (ready) return;
    ready = true;
    for (const [id, message] of queued.splice(0)) send(id, message);
  });
  doc.addEventListener("orvanet-bridge:reply", (e) => {
    let answer: { id: number; text: string };
    try {
      answer = JSON.parse((e as CustomEvent<string>).detail);
    } catch {
      return;
    }
    const waiting = pending.get(answer.id);
    if (!waiting) return;
    pending.delete(answer.id);
    let reply: { ok: boolean; value?: unknown; error?: unknown };
    try {
      reply = JSON.parse(answer.text);
    } catch {
      waiting.reject("The shell sent an answer that could not be read.");
      return;
    }
    if (reply.ok) waiting.resolve(reply.value);
    else waiting.reject(String(reply.error));
  });
  const invoke = <T>(cmd: string, args?: Record<string, unknown>): Promise<T> =>
    new Promise<T>((resolve, reject) => {
      const message = JSON.stringify({ cmd, args: args === undefined ? {} : args });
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
    const link = path.find((n): n is HTMLAnchorElement | SVGAElement => n instanceof HTMLAnchorElement || n instanceof SVGAElement);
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
