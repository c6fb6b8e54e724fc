import { afterEach, describe, expect, it } from "vitest";
import { copy } from "../../src/copy";
import { downloadJson } from "../../src/core/actions/downloads";
import { setHostBridge, type HostBridge } from "../../src/shell/bridge";
import { safeFileName } from "../../src/shell/downloads";

afterEach(() => setHostBridge(undefined));

describe("safeFileName", () => {
  it.each([
    ["report.json", "report.json"],
    ["../../.ssh/authorized_keys", "_.._.ssh_authorized_keys"],
    ["..\\..\\boot.ini", "_.._boot.ini"],
    [".hidden", "hidden"],
    ["a\u0000b\nc\u202e.txt", "abc.txt"],
    ["C:evil?.json", "C_evil_.json"],
    ["...", "download"],
    ["", "download"],
    ["x".repeat(300), "x".repeat(180)]
  ])("%j becomes %j", (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
  });
});

describe("downloadJson", () => {
  function fakeShell(fail = false) {
    const calls: { command: string; args: Record<string, unknown> }[] = [];
    const bridge: HostBridge = {
      invoke: async <T>(command: string, args: Record<string, unknown> = {}) => {
        calls.push({ command, args });
        if (fail && command.endsWith("write_file")) throw "forbidden path: Orvanet/x";
        return null as T;
      },
      listen: async () => () => {},
      emit: async () => {}
    };
    setHostBridge(bridge);
    return calls;
  }

  it("creates the product folder and writes indented JSON named by an export id", async () => {
    const calls = fakeShell();
    await expect(downloadJson({ areas: [{ name: "Travel" }] }, "orvanet-company.json")).resolves.toBe(copy.subjects.exportSaved);
    expect(calls[0]).toEqual({ command: "plugin:fs|mkdir", args: { path: "Orvanet", baseDir: "Download", options: { recursive: true } } });
    const write = calls[1]!;
    expect(write.command).toBe("plugin:fs|write_file");
    expect(write.args.baseDir).toBe("Download");
    expect(write.args.path).toMatch(/^Orvanet\/export_[0-9A-HJKMNP-TV-Z]{26}-orvanet-company\.json$/);
    const text = new TextDecoder().decode(Uint8Array.from(atob(write.args.data as string), (c) => c.charCodeAt(0)));
    expect(text).toBe(JSON.stringify({ areas: [{ name: "Travel" }] }, null, 2));
  });

  it("keeps a hostile name inside the product folder", async () => {
    const calls = fakeShell();
    await downloadJson({}, "../../../.bashrc");
    expect(calls[1]!.args.path).toMatch(/^Orvanet\/export_[0-9A-Z]{26}-.+$/);
    expect(String(calls[1]!.args.path).split("/")).toHaveLength(2);
  });

  it("a refused write reads as our own sentence", async () => {
    fakeShell(true);
    await expect(downloadJson({}, "x.json")).rejects.toThrow(copy.company.downloadFailed);
  });
});
