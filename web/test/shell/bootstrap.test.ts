// The two scripts the shell injects, run in one page: the page's bridge talks to the relay through the document, and
// the relay to a channel that answers as the shell does. Calls made before the relay is there wait for it.
import { gzipSync } from "node:zlib";
import { beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { HostBridge } from "../../src/shell/bridge";

interface Sent {
  cmd: string;
  args: Record<string, unknown>;
}

let sent: Sent[] = [];
// What the shell answers to one command: the reply text, or a failure of the channel itself.
let answer: (call: Sent) => string | Error = () => JSON.stringify({ ok: true, value: null });
let bridge: HostBridge & { dispatch: (event: string, payloadText: string) => void };
let early: Promise<unknown>;
// What the app scheme answers the page's fetch of a kept reply, and the addresses it was asked for.
let served: (url: string) => Promise<Response> = () => Promise.reject(new TypeError("Load failed"));
let fetched: string[] = [];
const relay = (event: string, payload: string) => window.__orvanetRelay!(event, payload);

type Posted = string | { head: string; tail: string };

// The call as the shell reads it: a whole envelope, or an envelope whose `tail` names the argument whose text
// follows its first line or comes beside it.
function readCall(posted: Posted): Sent {
  const message = typeof posted === "string" ? posted : `${posted.head}\n${posted.tail}`;
  const cut = message.indexOf("\n");
  if (cut >= 0) {
    try {
      const head = JSON.parse(message.slice(0, cut)) as Sent & { tail?: string };
      if (typeof head.tail === "string" && head.args[head.tail] === null) {
        const { tail, ...call } = head;
        return { ...call, args: { ...call.args, [tail]: message.slice(cut + 1) } };
      }
    } catch {
      // Read whole below.
    }
  }
  return JSON.parse(message) as Sent;
}

beforeAll(async () => {
  // jsdom has no SVG links; a browser has.
  (globalThis as { SVGAElement?: unknown }).SVGAElement ??= class extends SVGElement {};
  // In place before the bridge is, as the web view's own fetch is.
  window.fetch = ((url: RequestInfo | URL) => {
    fetched.push(String(url));
    return served(String(url));
  }) as typeof fetch;
  await import("../../src/shell/bootstrap/page");
  bridge = window.__ORVANET_IPC__ as typeof bridge;
  early = bridge.invoke("secure_session_read", { namespace: "early" });
  window.webkit = {
    messageHandlers: {
      orvanet: {
        postMessage: async (message: Posted) => {
          const call = readCall(message);
          sent.push(call);
          const reply = answer(call);
          if (reply instanceof Error) throw reply;
          return reply;
        },
      },
    },
  };
  expect(sent).toEqual([]);
  await import("../../src/shell/bootstrap/relay");
});

beforeEach(() => {
  sent = [];
  fetched = [];
  answer = () => JSON.stringify({ ok: true, value: null });
});

describe("the bridge the shell injects", () => {
  it("sends a call made before the relay once it is there, and answers each call as the shell replied", async () => {
    await expect(early).resolves.toBeNull();
    const cases: [string, string | Error, "resolves" | "rejects", unknown][] = [
      [
        "a value",
        JSON.stringify({ ok: true, value: { value: "v", recovered: false } }),
        "resolves",
        { value: "v", recovered: false },
      ],
      [
        "a refusal",
        JSON.stringify({ ok: false, error: "The secure store is locked." }),
        "rejects",
        "The secure store is locked.",
      ],
      ["an unreadable answer", "{not json", "rejects", "The shell sent an answer that could not be read."],
      // A long member after the envelope, as it came: quotes, line feeds and all.
      [
        "a value with its text after the envelope",
        `{"ok":true,"tail":"value","value":{"recovered":true,"value":null}}\n{"a":"\\"x\\n"}\n`,
        "resolves",
        { value: '{"a":"\\"x\\n"}\n', recovered: true },
      ],
      ["an envelope over two lines", '{"ok":true,\n"value":7}', "resolves", 7],
      [
        "a text after an envelope that names no member",
        `{"ok":true,"tail":"text","value":{"value":null}}\nabc`,
        "rejects",
        "The shell sent an answer that could not be read.",
      ],
      [
        "a text after a refusal",
        `{"ok":false,"tail":"value","value":{"value":null},"error":"No."}\nabc`,
        "rejects",
        "The shell sent an answer that could not be read.",
      ],
      ["a failed channel", new Error("The channel closed."), "rejects", "The channel closed."],
    ];
    for (const [, reply, outcome, expected] of cases) {
      answer = () => reply;
      const call = bridge.invoke("secure_store_read", { namespace: "n" });
      if (outcome === "resolves") await expect(call).resolves.toEqual(expected);
      else await expect(call).rejects.toBe(expected);
    }
    expect(sent).toEqual(cases.map(() => ({ cmd: "secure_store_read", args: { namespace: "n" } })));
    answer = () => JSON.stringify({ ok: true, value: null });
    await bridge.invoke("plugin:deep-link|get_current");
    expect(sent.at(-1)).toEqual({ cmd: "plugin:deep-link|get_current", args: {} });
  });

  // The messages the page posts to the shell while `run` runs.
  const postedWhile = async (run: () => Promise<void>): Promise<Posted[]> => {
    const messages: Posted[] = [];
    const post = window.webkit!.messageHandlers!.orvanet!.postMessage;
    window.webkit!.messageHandlers!.orvanet!.postMessage = (message: Posted) => {
      messages.push(message);
      return post(message);
    };
    try {
      await run();
    } finally {
      window.webkit!.messageHandlers!.orvanet!.postMessage = post;
    }
    return messages;
  };

  it("hands the shell a call's text as the page made it, quotes, backslashes and line feeds included", async () => {
    const record = JSON.stringify({ body: 'a "quote", a \\ and\na line feed', items: [] });
    const messages = await postedWhile(async () => {
      await bridge.invoke("secure_store_write", { namespace: "n", value: record });
      await bridge.invoke("plugin:event|emit", { event: "ready", payload: "\n" });
    });
    expect(messages).toEqual([
      JSON.stringify({ cmd: "secure_store_write", args: { namespace: "n", value: record } }),
      JSON.stringify({ cmd: "plugin:event|emit", args: { event: "ready", payload: "\n" } }),
    ]);
    expect(sent.map((s) => s.args.value ?? s.args.payload)).toEqual([record, "\n"]);
  });

  it("sends one long text argument beside the envelope as it is, and keeps short or ill-formed ones inside", async () => {
    const record = JSON.stringify({ body: 'a "quote", a \\ and\na line feed, “åäö” 🙂', items: ["x".repeat(70_000)] });
    const lone = `"${"y".repeat(70_000)}\ud800"`;
    const messages = await postedWhile(async () => {
      await bridge.invoke("secure_store_write", { namespace: "n", value: record });
      await bridge.invoke("secure_store_write", { namespace: "n", value: "{}" });
      await bridge.invoke("secure_store_write", { namespace: "n", value: lone });
    });
    expect(messages).toEqual([
      {
        head: JSON.stringify({ cmd: "secure_store_write", args: { namespace: "n", value: null }, tail: "value" }),
        tail: record,
      },
      JSON.stringify({ cmd: "secure_store_write", args: { namespace: "n", value: "{}" } }),
      JSON.stringify({ cmd: "secure_store_write", args: { namespace: "n", value: lone } }),
    ]);
    expect(sent.map((s) => s.args.value)).toEqual([record, "{}", lone]);
  });

  it("fetches a long member the shell kept aside from the app's reply path, and fails the call as unreadable when that fails", async () => {
    const token = "0123456789abcdef0123456789abcdef";
    const kept = (name: string, extra: Record<string, unknown> = {}) =>
      JSON.stringify({ ok: true, fetch: name, token, value: { value: null, recovered: true }, ...extra });
    const record = '{"items":["\\"Å\\n東京 🚀"]}\n'.repeat(3);
    const unreadable = "The shell sent an answer that could not be read.";
    const at = `${location.protocol}//${location.host}/reply/${token}`;
    const cases: [string, string, (() => Promise<Response>) | null, "resolves" | "rejects", unknown][] = [
      [
        "a kept member",
        kept("value"),
        () => Promise.resolve(new Response(record, { status: 200 })),
        "resolves",
        { value: record, recovered: true },
      ],
      [
        "a kept member sent compressed",
        kept("value"),
        () => Promise.resolve(new Response(gzipSync(record), { headers: { "content-type": "application/gzip" } })),
        "resolves",
        { value: record, recovered: true },
      ],
      [
        "a compressed body that is not",
        kept("value"),
        () => Promise.resolve(new Response(record, { headers: { "content-type": "application/gzip" } })),
        "rejects",
        unreadable,
      ],
      [
        "a token no longer kept",
        kept("value"),
        () => Promise.resolve(new Response("Not found", { status: 404 })),
        "rejects",
        unreadable,
      ],
      ["a fetch that fails", kept("value"), () => Promise.reject(new TypeError("Load failed")), "rejects", unreadable],
      [
        "a body cut short",
        kept("value"),
        () => Promise.resolve({ ok: true, text: () => Promise.reject(new TypeError("cut")) } as Response),
        "rejects",
        unreadable,
      ],
      // Envelopes that do not hold a kept member as the shell writes one are refused without asking.
      ["a member that is not held as null", kept("recovered"), null, "rejects", unreadable],
      ["a token that is not one", kept("value", { token: "../index.html" }), null, "rejects", unreadable],
      ["a refusal", kept("value", { ok: false, error: "No." }), null, "rejects", unreadable],
    ];
    for (const [what, reply, serve, outcome, expected] of cases) {
      answer = () => reply;
      served = serve ?? (() => Promise.reject(new Error(`${what}: not to be fetched`)));
      fetched = [];
      const call = bridge.invoke("secure_store_read", { namespace: "n" });
      if (outcome === "resolves") await expect(call, what).resolves.toEqual(expected);
      else await expect(call, what).rejects.toBe(expected);
      expect(fetched, what).toEqual(serve ? [at] : []);
    }
  });

  it("listens to an event once for all its handlers, hands them the shell's payload, and stops with the last", async () => {
    const heard: [string, unknown][] = [];
    const stopA = await bridge.listen("open-box", (e) => void heard.push(["a", e.payload]));
    const stopB = await bridge.listen("open-box", (e) => void heard.push(["b", e.payload]));
    relay("open-box", JSON.stringify({ at: 1 }));
    relay("open-box", "{unreadable");
    relay("quit-requested", "null");
    expect(heard).toEqual([
      ["a", { at: 1 }],
      ["b", { at: 1 }],
    ]);
    stopA();
    stopA();
    stopB();
    await Promise.resolve();
    relay("open-box", "null");
    expect(heard).toHaveLength(2);
    await bridge.emit("ready");
    await bridge.emit("quit-ready", { saved: true });
    expect(sent).toEqual([
      { cmd: "plugin:event|listen", args: { event: "open-box" } },
      { cmd: "plugin:event|unlisten", args: { event: "open-box" } },
      { cmd: "plugin:event|emit", args: { event: "ready", payload: null } },
      { cmd: "plugin:event|emit", args: { event: "quit-ready", payload: { saved: true } } },
    ]);
  });

  it("sends links meant for a new window to the system browser and leaves the others to the page", async () => {
    const cases: [string, string, MouseEventInit, boolean][] = [
      ["a new window", "_blank", {}, true],
      ["Ctrl", "", { ctrlKey: true }, true],
      ["Shift", "", { shiftKey: true }, true],
      ["a plain click", "", {}, false],
      ["Alt", "_blank", { altKey: true }, false],
      ["the middle button", "_blank", { button: 1 }, false],
    ];
    const prevented: boolean[] = [];
    // After the bridge's own listener: note what it decided, then keep jsdom from navigating.
    const after = (e: Event) => {
      prevented.push(e.defaultPrevented);
      e.preventDefault();
    };
    window.addEventListener("click", after);
    const link = document.createElement("a");
    document.body.append(link);
    try {
      for (const [, target, init] of cases) {
        link.href = "https://example.com/a?b=1";
        link.target = target;
        link.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, ...init }));
      }
      for (const href of ["javascript:void(0)", "file:///etc/passwd"]) {
        link.href = href;
        link.target = "_blank";
        link.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
      }
    } finally {
      window.removeEventListener("click", after);
      link.remove();
    }
    await Promise.resolve();
    expect(prevented).toEqual([...cases.map(([, , , opens]) => opens), false, false]);
    expect(sent).toEqual(
      cases
        .filter(([, , , opens]) => opens)
        .map(() => ({ cmd: "plugin:opener|open_url", args: { url: "https://example.com/a?b=1" } })),
    );
  });

  it("keeps one bridge the page cannot replace", () => {
    expect(Object.isFrozen(bridge)).toBe(true);
    expect(() => {
      (window as { __ORVANET_IPC__?: unknown }).__ORVANET_IPC__ = {};
    }).toThrow();
    expect(window.__ORVANET_IPC__).toBe(bridge);
  });
});
