import { describe, expect, it, vi } from "vitest";
import { migrateSecureValue, type SecureValueAdapter } from "../../../src/core/persist/secure-migration";
import { LEGACY_NAMESPACE, mayMigrateWorkspace, workspaceScope } from "../../../src/core/persist/workspace-storage";

const session = (companyId: string, personId: string) => ({ token: "t", companyId, personId, expiresAt: "" });
const B = "https://api.example.test";

describe("workspaceScope", () => {
  it("gives each account its own namespace, apart from the sign-in page's", () => {
    const first = workspaceScope(B, session("c1", "p1"), true);
    const second = workspaceScope(B, session("c2", "p1"), true);
    const signIn = workspaceScope(B, null, true);
    expect(first.namespace).toBe(`orvanet-workspace-v1:["${B}","c1","p1"]`);
    expect(first.key).toBe(`orvanet.store:["${B}","c1","p1"]`);
    expect(signIn.namespace).toBe(`orvanet-workspace-v1:["${B}","signin"]`);
    expect(new Set([first.namespace, second.namespace, signIn.namespace]).size).toBe(3);
    expect([first.local, second.local, signIn.local]).toEqual([false, false, false]);
  });

  it("escapes ids inside the namespace as JSON", () => {
    expect(workspaceScope(B, session('c"1', "p\\1"), true).namespace).toBe(
      `orvanet-workspace-v1:["${B}","c\\"1","p\\\\1"]`,
    );
  });

  it.each<[string, string, boolean, boolean]>([
    ["a loopback origin, signed out", "http://localhost:8080", false, true],
    ["127.0.0.1", "http://127.0.0.1:8080", false, true],
    ["[::1]", "http://[::1]:8080", false, true],
    ["a loopback origin with connected-only set", "http://localhost:8080", true, false],
    ["an origin that does not parse", "not a url", false, false],
    ["a public origin", B, false, false],
  ])("%s is local: %s", (_name, origin, connectedOnly, local) => {
    const scope = workspaceScope(origin, null, connectedOnly);
    expect(scope.local).toBe(local);
    expect(scope.namespace === LEGACY_NAMESPACE).toBe(local);
  });

  it("a session never makes a local scope", () => {
    expect(workspaceScope("http://localhost:8080", session("c1", "p1")).local).toBe(false);
  });
});

describe("mayMigrateWorkspace", () => {
  const scope = workspaceScope(B, session("c1", "p1"), true);
  const candidate = { apiOrigin: B, meId: "p1", people: [{ id: "p1", companyId: "c1" }] };

  it.each<[string, object, boolean]>([
    ["the same origin, person and company", candidate, true],
    ["no origin", { ...candidate, apiOrigin: undefined }, false],
    ["another origin", { ...candidate, apiOrigin: "https://other.example.test" }, false],
    ["another person", { ...candidate, meId: "p2" }, false],
    ["the person under another company", { ...candidate, people: [{ id: "p1", companyId: "c2" }] }, false],
    ["people that are not a list", { ...candidate, people: "p1" }, false],
  ])("%s: %s", (_name, c, trusted) => {
    expect(mayMigrateWorkspace(c, scope)).toBe(trusted);
  });

  it("a scope without a session trusts nothing, a local one everything", () => {
    expect(mayMigrateWorkspace(candidate, workspaceScope(B, null, true))).toBe(false);
    expect(mayMigrateWorkspace({}, workspaceScope("http://localhost:8080", null))).toBe(true);
  });
});

describe("migrateSecureValue", () => {
  function adapter(secure: string | null, older: string | null, options: { readBack?: string | null } = {}) {
    const log: string[] = [];
    let stored = secure;
    let reads = 0;
    const a: SecureValueAdapter = {
      read: async () => {
        log.push("read");
        reads += 1;
        return reads > 1 && options.readBack !== undefined ? options.readBack : stored;
      },
      write: async (text) => {
        log.push(`write ${text}`);
        stored = text;
      },
      legacy: () => older,
      removeLegacy: () => void log.push("remove"),
      validate: (text) => text.startsWith("ok"),
    };
    return { a, log };
  }

  it.each<[string, string | null, string | null, string | null, string[]]>([
    ["no copy anywhere", null, null, null, ["read"]],
    ["only a secure copy", "ok-s", null, "ok-s", ["read"]],
    ["only an older copy", null, "ok-o", "ok-o", ["read", "write ok-o", "read", "remove"]],
    ["equal copies", "ok-x", "ok-x", "ok-x", ["read", "read", "remove"]],
  ])("%s", async (_name, secure, older, result, log) => {
    const { a, log: seen } = adapter(secure, older);
    await expect(migrateSecureValue(a)).resolves.toBe(result);
    expect(seen).toEqual(log);
  });

  it.each<[string, string | null, string | null, string | null | undefined, string]>([
    [
      "a refused secure copy, even beside a valid older one",
      "bad",
      "ok-o",
      undefined,
      "Secure saved data is unreadable.",
    ],
    ["a refused older copy", null, "bad", undefined, "Older saved data needs a compatible Orvanet version."],
    ["two different copies", "ok-s", "ok-o", undefined, "Two different saved copies were found."],
    ["a read-back that differs", null, "ok-o", "ok-other", "Secure storage could not confirm the saved copy."],
  ])("fails on %s and removes nothing", async (_name, secure, older, readBack, message) => {
    const { a, log } = adapter(secure, older, { readBack });
    await expect(migrateSecureValue(a)).rejects.toThrow(message);
    expect(log).not.toContain("remove");
  });

  it("a failed secure read propagates and changes nothing", async () => {
    const legacy = vi.fn(() => "ok-o");
    const a: SecureValueAdapter = {
      read: () => Promise.reject("Unlock the OS credential vault to sign in."),
      write: vi.fn(),
      legacy,
      removeLegacy: vi.fn(),
      validate: () => true,
    };
    await expect(migrateSecureValue(a)).rejects.toBe("Unlock the OS credential vault to sign in.");
    expect(a.write).not.toHaveBeenCalled();
    expect(a.removeLegacy).not.toHaveBeenCalled();
  });
});
