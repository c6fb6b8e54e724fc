// The stand-in bridge in Chromium, on its own and under the web client's platform adapter.
import { createServer, type Server } from "node:http";
import { resolve } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { build } from "vite";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  PAGE_EVENTS,
  runCase,
  sendPageEvents,
  STORAGE_CONTRACT,
  type ShellBackend,
} from "../../web/test/support/shell-contract";
import { injectTestBridge, type TestBridgeOptions } from "./inject-bridge";
import { useChromium } from "./support";

// The shell stores only whole records.
const RECORD = JSON.stringify({ version: 1, items: [], events: [], people: [], areas: [], pending: [] });

type Ipc = { invoke(command: string, args?: Record<string, unknown>): Promise<unknown> };

// The adapter as one script that puts its exports on window.OrvanetPlatform.
async function bundlePlatform(): Promise<string> {
  const out = await build({
    configFile: false,
    logLevel: "silent",
    root: resolve(__dirname, "../../web"),
    build: {
      write: false,
      minify: false,
      lib: { entry: resolve(__dirname, "../../web/src/shell/platform.ts"), formats: ["iife"], name: "OrvanetPlatform" },
    },
  });
  const outputs = (Array.isArray(out) ? out : [out]) as { output: { type: string; code?: string }[] }[];
  const chunk = outputs[0]!.output.find((o) => o.type === "chunk");
  return chunk!.code!;
}

describe("the test bridge", () => {
  // Pages of its own and a bundle of the platform adapter, not the built client: Chromium is all it shares.
  const chrome = useChromium();
  let server: Server;
  let origin: string;
  let context: BrowserContext | undefined;
  let platformScript = "";

  beforeAll(async () => {
    platformScript = await bundlePlatform();
    server = createServer((req, res) => {
      if (req.url === "/platform.js") {
        res.writeHead(200, { "content-type": "text/javascript" }).end(platformScript);
      } else if (req.url === "/with-platform") {
        res.writeHead(200, { "content-type": "text/html" }).end(`<!doctype html><script src="/platform.js"></script>`);
      } else {
        res.writeHead(200, { "content-type": "text/html" }).end("<!doctype html><title>blank</title>");
      }
    });
    await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
    origin = `http://127.0.0.1:${(server.address() as { port: number }).port}`;
  });
  afterAll(async () => {
    await new Promise((r) => server?.close(r));
  });

  async function open(path = "/", options: TestBridgeOptions = {}) {
    context = await chrome.newContext();
    const page: Page = await context.newPage();
    const bridge = await injectTestBridge(page, options);
    await page.goto(origin + path);
    // Calls from the page, answered as the page sees them: the value, or "refused: <sentence>".
    const call = (command: string, args?: Record<string, unknown>) =>
      page.evaluate(
        ([c, a]) =>
          (window as unknown as { __ORVANET_IPC__: Ipc }).__ORVANET_IPC__.invoke(c, a).then(
            (v: unknown) => v,
            (e: unknown) => `refused: ${typeof e === "string" ? e : "not a sentence"}`,
          ),
        [command, args] as const,
      );
    return { page, bridge, call };
  }

  it("takes every event the page sends, and keeps them in order", async () => {
    const { page, bridge } = await open();
    const emit = (event: string) =>
      page.evaluate(
        (e) =>
          (window as unknown as { __ORVANET_IPC__: { emit(e: string): Promise<unknown> } }).__ORVANET_IPC__.emit(e),
        event,
      );
    const { got, want } = await sendPageEvents(emit);
    expect(got).toEqual(want);
    expect((await bridge.emitted()).map((e: { event: string }) => e.event)).toEqual(PAGE_EVENTS);
  });

  // The table the storage fake and the shell itself are held to; each case on a fresh page.
  it.each(STORAGE_CONTRACT.map((c) => [c.name, c] as const))("keeps the storage contract: %s", async (_, c) => {
    const { page } = await open();
    const bridge: ShellBackend = {
      async invoke(command, args) {
        const reply = await page.evaluate(
          ([command, args]) =>
            (window as unknown as { __ORVANET_IPC__: Ipc }).__ORVANET_IPC__.invoke(command, args).then(
              (value: unknown) => ({ ok: true as const, value }),
              (error: unknown) => ({ ok: false as const, error }),
            ),
          [command, args] as const,
        );
        if (!reply.ok) throw reply.error;
        return reply.value;
      },
    };
    const { got, want } = await runCase(bridge, c, "contract-");
    expect(got).toEqual(want);
  });

  it("answers the shell's commands as the shell does, refusals as plain sentences", async () => {
    const { bridge, call } = await open();
    expect(await call("notify_native", { title: "Ana", body: "Hi", tag: null })).toBeNull();
    expect(await bridge.toasts()).toEqual([{ title: "Ana", body: "Hi", tag: null, answer: null, decline: null }]);
    expect(await call("open_website", { url: "https://example.com" })).toBeNull();
    expect(await bridge.opened()).toEqual(["https://example.com/"]);
    expect(await call("open_website", { url: "ftp://example.com" })).toBe(
      "refused: Choose a public http or https website link.",
    );
    expect(await call("open_websites", { url: "https://example.com" })).toBe(
      "refused: Command open_websites not found",
    );
    expect(await call("secure_store_read", {})).toMatch(/^refused: .*`namespace`.*secure_store_read/);
    expect(await call("notify_native", { title: 1, body: "b" })).toMatch(/^refused: .*`title`/);
    expect(await call("plugin:notification|is_permission_granted")).toBe(true);
    expect(await call("plugin:updater|check")).toBe("refused: Command plugin:updater|check not found");
    expect((await bridge.calls()).map((c) => c.command)).toContain("open_websites");
  });

  it("takes scripted answers, one-shot refusals and held answers", async () => {
    const { page, bridge, call } = await open("/", { answers: { "plugin:updater|check": null } });
    expect(await call("plugin:updater|check")).toBeNull();
    await bridge.answer("plugin:app|version", "1.0.76");
    await bridge.refuse("plugin:app|version", "Not now.", true);
    expect(await call("plugin:app|version")).toBe("refused: Not now.");
    expect(await call("plugin:app|version")).toBe("1.0.76");

    await bridge.hang("secure_store_write");
    await page.evaluate(() => {
      (window as unknown as { held: Promise<unknown> }).held = (
        window as unknown as { __ORVANET_IPC__: Ipc }
      ).__ORVANET_IPC__.invoke("secure_store_write", {
        namespace: "ns",
        value: "{}",
      });
    });
    expect(await bridge.release("secure_store_write", null)).toBe(true);
    expect(await page.evaluate(() => (window as unknown as { held: Promise<unknown> }).held)).toBeNull();
  });

  it("keeps stored records and sessions across reloads and applies the main-window rule", async () => {
    const { page, call } = await open();
    expect(await call("secure_store_write", { namespace: "orvanet-workspace-v1:a", value: RECORD })).toBeNull();
    expect(await call("secure_session_write", { namespace: "orvanet-workspace-v1:a", value: "[]" })).toBeNull();
    await page.reload();
    expect(await call("secure_store_read", { namespace: "orvanet-workspace-v1:a" })).toEqual({
      value: RECORD,
      recovered: false,
    });
    expect(await call("secure_session_read", { namespace: "orvanet-workspace-v1:a" })).toBe("[]");
    await context!.close();

    const other = await open("/", { windowLabel: "settings" });
    expect(await other.call("secure_store_read", { namespace: "x" })).toBe(
      "refused: Secure storage is available only to the main application window.",
    );
    expect(await other.call("open_website", { url: "https://example.com" })).toBe(
      "refused: Website links are available only in the main application window.",
    );
    expect(await other.call("notify_native", { title: "t", body: "b" })).toBeNull();
  });

  it("under the platform adapter: toasts, the plug-in fallback, clicks, the Box request and ready", async () => {
    const { page, bridge } = await open("/with-platform");
    type Adapter = {
      platform: { isDesktop: boolean; name: string };
      notify: (t: string, b: string, l?: unknown, tag?: string, o?: unknown) => Promise<void>;
      onOpenBox: (h: () => void) => Promise<() => void>;
      signalReady: () => Promise<void>;
      signalFirstRender: () => Promise<void>;
      NOTIFICATION_OPEN: string;
    };
    expect(
      await page.evaluate(() => (window as unknown as { OrvanetPlatform: Adapter }).OrvanetPlatform.platform),
    ).toMatchObject({
      isDesktop: true,
      name: "windows",
    });
    await page.evaluate(async () => {
      const p = (window as unknown as { OrvanetPlatform: Adapter }).OrvanetPlatform;
      const w = window as unknown as { heard: unknown[]; boxes: number };
      w.heard = [];
      w.boxes = 0;
      window.addEventListener(p.NOTIFICATION_OPEN, (e) => w.heard.push((e as CustomEvent).detail));
      await p.onOpenBox(() => w.boxes++);
      await p.notify("Ana", "calling", undefined, "call:tk_1", { call: { answer: "Answer", decline: "Decline" } });
      await p.signalFirstRender();
      await p.signalReady();
    });
    expect(await bridge.toasts()).toEqual([
      { title: "Ana", body: "calling", tag: "call:tk_1", answer: "Answer", decline: "Decline" },
    ]);
    expect(await bridge.send("notification-open", { tag: "call:tk_1", action: "decline" })).toBe(1);
    expect(await bridge.send("open-box")).toBe(1);
    expect(await page.evaluate(() => (window as unknown as { heard: unknown[] }).heard)).toEqual([
      { tag: "call:tk_1", action: "decline" },
    ]);
    expect(await page.evaluate(() => (window as unknown as { boxes: number }).boxes)).toBe(1);
    expect(await bridge.emitted()).toEqual([
      { event: "first-render", payload: null },
      { event: "ready", payload: null },
    ]);

    await bridge.refuse("notify_native", "Command notify_native not found");
    await page.evaluate(() =>
      (window as unknown as { OrvanetPlatform: Adapter }).OrvanetPlatform.notify(
        "Ben",
        "Hello",
        undefined,
        "talk:tk_2",
      ),
    );
    expect(await bridge.fallbackNotifications()).toEqual([{ title: "Ben", body: "Hello", sound: "IM" }]);
  });
});
