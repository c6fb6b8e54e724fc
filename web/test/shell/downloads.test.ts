import { afterEach, describe, expect, it } from "vitest";
import { copy } from "../../src/copy";
import { downloadJson } from "../../src/core/actions/downloads";
import { setHostBridge, type HostBridge } from "../../src/shell/bridge";
import { safeFileName } from "../../src/shell/downloads";

afterEach(() => setHostBridge(undefined));

// Every file written to disk is named through this one cleaner: company exports and item files alike.
describe("safeFileName", () => {
  const long = (n: number, unit = "x") => unit.repeat(n);
  it.each([
    // ordinary names stay as they are, in composed form
    ["report.json", "report.json"],
    ["Årsrapport 2026 (slutlig).pdf", "Årsrapport 2026 (slutlig).pdf"],
    ["A\u030Angström.txt", "Ångström.txt"],
    ["請求書.pdf", "請求書.pdf"],
    // bidirectional controls and zero-width characters are removed, so the name shows as what it is
    ["invoice\u202Efdp.exe", "invoicefdp.exe"],
    ["\u202Bname\u202C\u2066x\u2069\u200E\u200F\u061C.txt", "namex.txt"],
    ["pay\u200Broll\u200C\u200D\u2060\uFEFF.csv", "payroll.csv"],
    ["soft\u00ADhyphen.txt", "softhyphen.txt"],
    // controls, separators and what Windows refuses become "_"
    ["a\u0000b\nc\u0007d\u007Fe\u0085f.txt", "a_b_c_d_e_f.txt"],
    ["line\u2028para\u2029.txt", "line_para_.txt"],
    ["../../.ssh/authorized_keys", "_.._.ssh_authorized_keys"],
    ["..\\..\\boot.ini", "_.._boot.ini"],
    ["C:\\Users\\x.txt", "C__Users_x.txt"],
    ['what?*"<>|.json', "what______.json"],
    // no hidden files, no names of dots, no trailing dots or spaces
    [".bashrc", "bashrc"],
    [" \u00A0 .hidden. . ", "hidden"],
    ["...", "download"],
    ["", "download"],
    ["\u202E\u200B", "download"],
    [42, "download"],
    [null, "download"],
    // names Windows keeps for devices, with or without an extension
    ["CON", "_CON"],
    ["con.txt", "_con.txt"],
    ["NUL .tar.gz", "_NUL .tar.gz"],
    ["com1.log", "_com1.log"],
    ["LPT9", "_LPT9"],
    ["COM¹.txt", "_COM¹.txt"],
    ["CONOUT$", "_CONOUT$"],
    ["console.txt", "console.txt"],
    ["com10.txt", "com10.txt"],
    // cut to 200 UTF-8 bytes at whole characters, keeping the extension
    [long(300), long(200)],
    [`${long(300)}.png`, `${long(196)}.png`],
    [`${long(100, "請")}.pdf`, `${long(65, "請")}.pdf`],
    [`${long(30, "🇸🇪")}.txt`, `${long(24, "🇸🇪")}.txt`],
    [`${long(70, "q\u0307")}`, `${long(66, "q\u0307")}`],
    [`${long(195)}. x.txt`, `${long(195)}.txt`],
  ])("%j is saved as %j", (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
  });

  it("answers the caller's own fallback for a name with nothing left", () => {
    expect(safeFileName("..", "file")).toBe("file");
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
      emit: async () => {},
    };
    setHostBridge(bridge);
    return calls;
  }

  it("creates the product folder and writes indented JSON named by an export id", async () => {
    const calls = fakeShell();
    await expect(downloadJson({ areas: [{ name: "Travel" }] }, "orvanet-company.json")).resolves.toBe(
      copy.subjects.exportSaved,
    );
    expect(calls[0]).toEqual({
      command: "plugin:fs|mkdir",
      args: { path: "Orvanet", baseDir: "Download", options: { recursive: true } },
    });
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
