// The bridge reaches the embedded client's top frame only: frames inside the client and remote pages the window
// shows have no channel to the shell.
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Driver, waitFor } from "./harness";

// What a document can see of the shell, from its own script world.
const REACH = `
  const reach = (w) => ({
    bridge: typeof w.__ORVANET_IPC__,
    channel: Boolean(w.webkit && w.webkit.messageHandlers && w.webkit.messageHandlers.orvanet),
  });`;

describe("the page bridge", () => {
  let driver: Driver | undefined;
  let remote: Server;
  let remoteUrl = "";
  beforeAll(async () => {
    remote = createServer((_req, res) => {
      res.writeHead(200, { "content-type": "text/html" });
      res.end("<!doctype html><title>Remote</title><p>remote page</p>");
    });
    await new Promise<void>((r) => remote.listen(0, "127.0.0.1", () => r()));
    remoteUrl = `http://127.0.0.1:${(remote.address() as AddressInfo).port}/`;
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
  });
  afterAll(async () => {
    await driver?.quit();
    await new Promise<void>((r) => remote.close(() => r()));
  });

  it("serves the client's top frame, through a world of its own", async () => {
    const seen = await driver!.run<{ top: unknown; version: string }>(`${REACH}
      return { top: reach(window), version: await window.__ORVANET_IPC__.invoke("plugin:app|version") };`);
    // The page's own world has the bridge but not the channel, which only the bridge's world holds.
    expect(seen.top).toEqual({ bridge: "object", channel: false });
    expect(seen.version).toMatch(/^\d+\.\d+\.\d+/);
  });

  it("gives a frame inside the client no channel and no bridge", async () => {
    const framed = await driver!.run<unknown>(`${REACH}
      const frame = document.createElement("iframe");
      frame.srcdoc = "<p>inner</p>";
      const loaded = new Promise((r) => frame.addEventListener("load", r, { once: true }));
      document.body.append(frame);
      await loaded;
      const seen = reach(frame.contentWindow);
      frame.remove();
      return seen;`);
    expect(framed).toEqual({ bridge: "undefined", channel: false });
  });

  it("takes a long record after the call's envelope as it is, and hands it back through the app scheme once, under a token that then finds nothing", async () => {
    const record = JSON.stringify({
      version: 1,
      items: Array.from({ length: 3000 }, (_, i) => ({ id: `i_${i}`, body: `"Å\\ö" 東京 🚀\n${i}` })),
      events: [],
      people: [],
      areas: [],
      pending: [],
    });
    const seen = await driver!.run<{
      same: boolean;
      fetch: unknown;
      token: unknown;
      again: unknown;
      unescaped: boolean;
    }>(
      `const [namespace, record] = args;
       const ipc = window.__ORVANET_IPC__;
       const replies = [];
       const calls = [];
       const hear = (e) => replies.push(e.detail);
       const call = (e) => calls.push(e.detail);
       document.addEventListener("orvanet-bridge:reply", hear);
       document.addEventListener("orvanet-bridge:call", call);
       await ipc.invoke("secure_store_write", { namespace, value: record });
       document.removeEventListener("orvanet-bridge:call", call);
       const unescaped = calls.some((d) => d.endsWith('"tail":"value"}\\n' + record));
       const read = await ipc.invoke("secure_store_read", { namespace });
       document.removeEventListener("orvanet-bridge:reply", hear);
       await ipc.invoke("secure_store_clear", { namespace });
       const kept = replies.map((d) => JSON.parse(d.slice(d.indexOf("{")))).find((r) => typeof r.fetch === "string") || {};
       const again = await fetch("/reply/" + kept.token).then((r) => r.status, (e) => String(e));
       return { same: read.value === record, fetch: kept.fetch, token: kept.token, again, unescaped };`,
      `bridge-long-${process.pid}`,
      record,
    );
    expect(seen.unescaped).toBe(true);
    expect(seen.fetch).toBe("value");
    expect(seen.token).toMatch(/^[0-9a-f]{32}$/);
    expect(seen.same).toBe(true);
    expect(seen.again).toBe(404);
  });

  it("gives a remote page in the window no channel and no bridge", async () => {
    // Leave once the client has drawn its first screen: a navigation that starts while its parts still load
    // races their loading (and the reload a failed part asks for) on a loaded machine.
    await waitFor(() => driver!.run<boolean>(`return document.querySelector("main") !== null;`), 40_000);
    await driver!.navigate(remoteUrl);
    await waitFor(async () => (await driver!.url()).startsWith(remoteUrl));
    const seen = await driver!.run<unknown>(`${REACH} return reach(window);`);
    expect(seen).toEqual({ bridge: "undefined", channel: false });
  });
});
