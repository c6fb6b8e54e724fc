// The page's copy of the shell's website check answers the shell's own table of links, so a screen draws as a
// link exactly what `open_website` opens.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { setHostBridge, type HostBridge } from "../../src/shell/bridge";
import { openableWebsite, openWebsite } from "../../src/shell/website";

const TABLE = resolve(__dirname, "../../../desktop/tests/data/website_links.json");
const links = JSON.parse(readFileSync(TABLE, "utf8")) as { what: string; url: string; opens: string | null }[];

const linkOfLength = (bytes: number, tail = "") => {
  const prefix = "https://example.com/";
  return prefix + "a".repeat(bytes - prefix.length - new TextEncoder().encode(tail).length) + tail;
};

afterEach(() => setHostBridge(undefined));

describe("openableWebsite", () => {
  it.each(links.map((c) => [c.what, c.url, c.opens] as const))("%s: %j opens as %j", (_what, url, opens) => {
    expect(openableWebsite(url)).toBe(opens);
  });

  it.each([
    ["2,048 bytes", linkOfLength(2048), linkOfLength(2048)],
    ["2,049 bytes", linkOfLength(2049), null],
    [
      "2,048 bytes counting a two-byte character",
      linkOfLength(2048, "ü"),
      linkOfLength(2048, "ü").replace("ü", "%C3%BC"),
    ],
    ["the empty text", "", null],
  ])("%s", (_what, url, opens) => {
    expect(openableWebsite(url)).toBe(opens);
  });
});

describe("openWebsite", () => {
  function shell(answer: () => Promise<unknown>) {
    const calls: unknown[] = [];
    const bridge: HostBridge = {
      invoke: async <T>(command: string, args: Record<string, unknown> = {}) => {
        calls.push([command, args]);
        return (await answer()) as T;
      },
      listen: async () => () => {},
      emit: async () => {},
    };
    setHostBridge(bridge);
    return calls;
  }

  it("tells an opened link from one the shell refused and one no browser took", async () => {
    const calls = shell(async () => null);
    await expect(openWebsite("https://example.com/")).resolves.toBe("opened");
    expect(calls).toEqual([["open_website", { url: "https://example.com/" }]]);
    shell(() => Promise.reject("Choose a public http or https website link."));
    await expect(openWebsite("https://example.com/")).resolves.toBe("refused");
    shell(() => Promise.reject("Could not open the default browser."));
    await expect(openWebsite("https://example.com/")).resolves.toBe("no-browser");
  });
});
