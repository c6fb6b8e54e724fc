// The relay in the bridge's own script world, the only world that holds the message channel: it passes the page's
// calls to the shell and the shell's events to the page. Pages of any other world or frame never see it. Built on
// its own into the shell, like the page side.

interface Channel {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { orvanet?: Channel } };
    __orvanetRelay?: (event: string, payload: string) => void;
  }
}

function install(channel: Channel): void {
  const doc = document;
  const fire = (name: string, detail: string | null) => doc.dispatchEvent(new CustomEvent(name, { detail }));
  // "<id as JSON>\n<reply text>": a long reply (a stored record) is handed on as it came, not escaped again.
  const answer = (id: unknown, text: string) =>
    fire("orvanet-bridge:reply", `${JSON.stringify(id) ?? "null"}\n${text}`);
  // "<id as JSON>\n<message>", the message passed on as it came (it may hold line feeds of its own; the id never does).
  doc.addEventListener("orvanet-bridge:call", (e) => {
    const detail = (e as CustomEvent<unknown>).detail;
    const cut = typeof detail === "string" ? detail.indexOf("\n") : -1;
    if (cut < 0) return;
    let id: unknown;
    try {
      id = JSON.parse((detail as string).slice(0, cut));
    } catch {
      return;
    }
    channel.postMessage((detail as string).slice(cut + 1)).then(
      (text) => answer(id, String(text)),
      (err: { message?: unknown } | null | undefined) =>
        answer(id, JSON.stringify({ ok: false, error: String((err && err.message) || err) })),
    );
  });
  doc.addEventListener("orvanet-bridge:hello", () => fire("orvanet-bridge:ready", null));
  Object.defineProperty(window, "__orvanetRelay", {
    value: (event: string, payload: string) => fire("orvanet-bridge:event", JSON.stringify({ e: event, p: payload })),
    writable: false,
    configurable: false,
    enumerable: false,
  });
  fire("orvanet-bridge:ready", null);
}

const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.orvanet;
if (channel && !window.__orvanetRelay) install(channel);

export {};
