import { createHash } from "node:crypto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { apiBase, setTransport } from "../../../src/core/api";
import { resetVault } from "../../../src/core/session";
import { setHostBridge } from "../../../src/shell/bridge";
import {
  beforeDesktopSignInAdoption,
  desktopSignIn,
  listenDesktopSignIn,
  parseDesktopSignInLink,
  sameSecret,
  setDesktopSignInDeps,
} from "../../../src/core/session/desktop-sign-in";
import { FakeStorageShell } from "../../support/fake-storage-shell";

const NOW = Date.UTC(2025, 0, 6, 9, 0, 0);
const PENDING_NS = `${apiBase}#desktop-sign-in-v1`;
const STATE = "S".repeat(43);
const VERIFIER = "V".repeat(43);
const TOKEN = "T".repeat(43);
const SESSION = {
  token: "n".repeat(40),
  companyId: "c_acme",
  personId: "p_ada",
  expiresAt: "2999-01-01T00:00:00.000Z",
};
const MISMATCH =
  "This sign-in link belongs to another sign-in. Use the link in the newest email, or ask for a new one.";

let shell: FakeStorageShell;
let requests: { path: string; body: Record<string, unknown> }[];
let now: number;

function pending(extra: Record<string, unknown> = {}): string {
  return JSON.stringify({
    email: "ada@example.com",
    verifier: VERIFIER,
    state: STATE,
    expiresAt: NOW + 10 * 60_000,
    ...extra,
  });
}

const link = (state = STATE, token = TOKEN) => `orvanet://auth/sign-in#token=${token}&state=${state}`;

beforeEach(async () => {
  shell = new FakeStorageShell();
  setHostBridge(shell);
  resetVault();
  now = NOW;
  setDesktopSignInDeps({ now: () => now });
  requests = [];
  setTransport({
    fetch: async (input, init) => {
      const path = new URL(String(input)).pathname;
      requests.push({ path, body: JSON.parse(String(init?.body ?? "{}")) });
      const body = path === "/auth/redeem" ? SESSION : { sent: true };
      return new Response(JSON.stringify(body), { status: 200 });
    },
  });
  beforeDesktopSignInAdoption(null);
  await desktopSignIn.cancel();
});
afterEach(() => {
  setHostBridge(undefined);
  setTransport();
  setDesktopSignInDeps();
});

describe("restoring a pending desktop sign-in", () => {
  it("keeps a sound one", async () => {
    shell.sessions.set(PENDING_NS, pending());
    await desktopSignIn.restore();
    expect(desktopSignIn.pending).toEqual({ email: "ada@example.com" });
    expect(shell.sessions.has(PENDING_NS)).toBe(true);
  });

  it.each([
    ["not JSON", "{"],
    ["a short verifier", pending({ verifier: "V".repeat(42) })],
    ["a state with other characters", pending({ state: "S".repeat(42) + "=" })],
    ["no e-mail", pending({ email: 7 })],
    ["an expiry that has passed", pending({ expiresAt: NOW })],
    ["an expiry too far ahead", pending({ expiresAt: NOW + 15 * 60_000 + 1 })],
  ])("deletes one with %s", async (_, text) => {
    shell.sessions.set(PENDING_NS, text);
    await desktopSignIn.restore();
    expect(desktopSignIn.pending).toBeNull();
    expect(shell.sessions.has(PENDING_NS)).toBe(false);
  });

  it("rejects when the vault cannot be read", async () => {
    shell.refuseNext("secure_session_read", "Secure storage is busy.");
    await expect(desktopSignIn.restore()).rejects.toThrow("Secure storage is busy.");
  });
});

describe("finishing from a link", () => {
  beforeEach(async () => {
    shell.sessions.set(PENDING_NS, pending());
    await desktopSignIn.restore();
  });

  it("redeems a link whose state matches, with the verifier, saving the record before the session", async () => {
    const order: string[] = [];
    beforeDesktopSignInAdoption(async () => {
      order.push(`record saved, vault has session: ${shell.sessions.has(apiBase)}`);
    });
    await expect(desktopSignIn.finish({ url: link() })).resolves.toBe(true);
    expect(order).toEqual(["record saved, vault has session: false"]);
    expect(requests).toEqual([
      { path: "/auth/redeem", body: { token: TOKEN, desktop: { verifier: VERIFIER, state: STATE }, chooser: true } },
    ]);
    expect(JSON.parse(shell.sessions.get(apiBase)!)).toEqual(SESSION);
    expect(shell.sessions.has(PENDING_NS)).toBe(false);
    expect(desktopSignIn.pending).toBeNull();
    // The same link again has nothing left to finish.
    await expect(desktopSignIn.finish({ url: link() })).resolves.toBe(false);
  });

  it("refuses a link of another sign-in and keeps the pending one for the right link", async () => {
    await expect(desktopSignIn.finish({ url: link("X".repeat(43)) })).rejects.toThrow(MISMATCH);
    await expect(desktopSignIn.finish({ url: link("S".repeat(42) + "T") })).rejects.toThrow(MISMATCH);
    expect(requests).toEqual([]);
    expect(shell.sessions.has(apiBase)).toBe(false);
    await expect(desktopSignIn.finish({ url: link() })).resolves.toBe(true);
  });

  it.each([
    "orvanet://auth/sign-in",
    `orvanet://auth/sign-in#token=${TOKEN}`,
    `orvanet://auth/sign-in#token=short&state=${STATE}`,
    `orvanet://auth/sign-in#token=${TOKEN}&token=${TOKEN}&state=${STATE}`,
    `orvanet://auth/other#token=${TOKEN}&state=${STATE}`,
  ])("refuses the malformed link %s", async (url) => {
    expect(parseDesktopSignInLink(url)).toBeNull();
    await expect(desktopSignIn.finish({ url })).rejects.toThrow("This sign-in link is incomplete or damaged.");
    expect(requests).toEqual([]);
  });

  it("ends a sign-in whose time ran out", async () => {
    now = NOW + 10 * 60_000;
    await expect(desktopSignIn.finish({ url: link() })).rejects.toThrow(
      "That sign-in has expired. Ask for a new code.",
    );
    expect(requests).toEqual([]);
    expect(shell.sessions.has(PENDING_NS)).toBe(false);
  });

  it("finishes nothing when no sign-in is pending", async () => {
    await desktopSignIn.cancel();
    await expect(desktopSignIn.finish({ url: link() })).resolves.toBe(false);
    await expect(desktopSignIn.finish({ code: "123456", email: "ada@example.com" })).resolves.toBe(false);
    expect(requests).toEqual([]);
  });

  it("finishes a typed code for the pending address", async () => {
    await expect(desktopSignIn.finish({ code: "123456", email: "bob@example.com" })).resolves.toBe(false);
    await expect(desktopSignIn.finish({ code: "123456", email: " Ada@Example.com" })).resolves.toBe(true);
    expect(requests[0]!.body).toEqual({
      email: "ada@example.com",
      code: "123456",
      desktop: { verifier: VERIFIER, state: STATE },
      chooser: true,
    });
  });
});

describe("starting a desktop sign-in", () => {
  it("keeps a fresh verifier and state and sends only the challenge", async () => {
    await desktopSignIn.request("ada@example.com");
    const kept = JSON.parse(shell.sessions.get(PENDING_NS)!);
    expect(kept).toMatchObject({ email: "ada@example.com", expiresAt: NOW + 15 * 60_000 });
    expect(kept.verifier).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(kept.state).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(kept.verifier).not.toBe(kept.state);
    const challenge = createHash("sha256").update(kept.verifier).digest("base64url");
    expect(requests).toHaveLength(1);
    expect(requests[0]!.path).toBe("/auth/link");
    expect(requests[0]!.body.desktop).toEqual({ challenge, state: kept.state });
    expect(JSON.stringify(requests[0]!.body)).not.toContain(kept.verifier);
  });
});

describe("listening for sign-in links", () => {
  it("finishes the launch link and later ones, and stops when asked", async () => {
    shell.sessions.set(PENDING_NS, pending());
    await desktopSignIn.restore();
    const complete = vi.fn();
    const errors: string[] = [];
    const launch = { invoke: shell.invoke.bind(shell) };
    vi.spyOn(shell, "invoke").mockImplementation(async (command: string, args?: Record<string, unknown>) => {
      if (command === "plugin:deep-link|get_current") return [link("X".repeat(43))] as never;
      return launch.invoke(command, args) as never;
    });
    const stop = await listenDesktopSignIn(complete, (message) => errors.push(message));
    await vi.waitFor(() => expect(errors).toEqual([MISMATCH]));
    shell.fire("deep-link://new-url", ["https://example.com/not-ours", link()]);
    await vi.waitFor(() => expect(complete).toHaveBeenCalledTimes(1));
    stop();
    shell.fire("deep-link://new-url", [link("X".repeat(43))]);
    await new Promise((r) => setTimeout(r, 10));
    expect(errors).toHaveLength(1);
  });

  it("compares secrets by content", () => {
    expect(sameSecret(STATE, "S".repeat(43))).toBe(true);
    expect(sameSecret(STATE, "S".repeat(42))).toBe(false);
    expect(sameSecret(STATE, "S".repeat(42) + "s")).toBe(false);
  });
});
