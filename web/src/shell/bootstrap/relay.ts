// The relay in the bridge's own script world, the only world that holds the message channel: it passes the page's
// calls to the shell and the shell's events to the page. Pages of any other world or frame never see it. Built on
// its own into the shell, like the page side.

// A call with one long text argument crosses as its envelope and that text, side by side.
export interface SplitMessage {
  head: string;
  tail: string;
}

interface Channel {
  postMessage(message: string | SplitMessage): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { orvanet?: Channel } };
    __orvanetRelay?: (event: string, payload: string) => void;
  }
}

// Messages shorter than this cross whole.
const SPLIT_MIN = 64 * 1024;

// A message with a long argument after its envelope (the page's bridge puts it there, after the first line feed)
// crosses with that argument in a text of its own: the shell reads the envelope on its main loop and leaves the
// text to the thread that writes the record, which converts and checks it there. (Typed arrays do not cross this
// channel: they arrive as empty objects.) A text with a lone surrogate crosses whole, and the shell refuses it as
// it always did.
function outgoing(message: string): string | SplitMessage {
  const cut = message.indexOf("\n");
  if (cut < 0 || message.length < SPLIT_MIN) return message;
  const tail = message.slice(cut + 1);
  const check = (tail as { isWellFormed?: () => boolean }).isWellFormed;
  if (typeof check !== "function" || !check.call(tail)) return message;
  return { head: message.slice(0, cut), tail };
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
    channel.postMessage(outgoing((detail as string).slice(cut + 1))).then(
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
