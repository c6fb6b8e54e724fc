// The storage fake answers the boundary's commands as the contract describes them, so tests built on it speak
// to the page's real callers the way the shell does.
import { describe, expect, it } from "vitest";
import { invoke } from "../../src/shell/bridge";
import { COMMAND_NAMES, LIMITS } from "../../src/shell/commands";
import { FakeStorageShell, type StorageCommand } from "../support/fake-storage-shell";

const STORAGE: StorageCommand[] = [
  "secure_store_read",
  "secure_store_write",
  "secure_store_clear",
  "secure_session_read",
  "secure_session_write",
  "secure_session_delete",
];

describe("the shell contract, against the storage fake", () => {
  it("names every storage command the fake answers", () => {
    expect(COMMAND_NAMES.filter((name) => name.startsWith("secure_"))).toEqual(STORAGE);
  });

  it("store commands: a write reads back as { value, recovered }, a clear reads back as nothing", async () => {
    const shell = new FakeStorageShell();
    const ns = "orvanet-workspace-v1:a";
    expect(await invoke(shell, "secure_store_read", { namespace: ns })).toEqual({ value: null, recovered: false });
    expect(await invoke(shell, "secure_store_write", { namespace: ns, value: '{"v":1}' })).toBeNull();
    expect(await invoke(shell, "secure_store_read", { namespace: ns })).toEqual({ value: '{"v":1}', recovered: false });
    expect(await invoke(shell, "secure_store_clear", { namespace: ns })).toBeNull();
    expect(await invoke(shell, "secure_store_read", { namespace: ns })).toEqual({ value: null, recovered: false });
  });

  it("session commands: a write reads back as its text, a delete as null", async () => {
    const shell = new FakeStorageShell();
    const ns = "https://api.example#sign-ins-v1";
    const value = "x".repeat(LIMITS.sessionValueMaxBytes);
    expect(await invoke(shell, "secure_session_read", { namespace: ns })).toBeNull();
    expect(await invoke(shell, "secure_session_write", { namespace: ns, value })).toBeNull();
    expect(await invoke(shell, "secure_session_read", { namespace: ns })).toBe(value);
    expect(await invoke(shell, "secure_session_delete", { namespace: ns })).toBeNull();
    expect(await invoke(shell, "secure_session_read", { namespace: ns })).toBeNull();
  });

});
