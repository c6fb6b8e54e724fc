// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setHostBridge, type HostBridge } from "../../../src/shell/bridge";
import { apiBase, setTransport, type Session } from "../../../src/core/api";
import {
  bootstrapSession,
  dropSignIn,
  loadSession,
  MAX_SIGN_INS,
  nameCurrentSignIn,
  onCompanyChoice,
  onVerifiedEntry,
  parkSession,
  parseSignIns,
  redeemSignIn,
  resetVault,
  resumeIfAbandoned,
  resumeSignIn,
  saveSession,
  signIns,
} from "../../../src/core/session";
import { clearOnSessionChange } from "../../../src/core/session";
import { cachedPreparations, rememberPreparations } from "../../../src/core/caches/preparations";
import { seen, useLocalService } from "../../support/service-harness";

// --- An in-memory stand-in for the shell's three session commands, refusing as the shell does -------------------

class FakeVault {
  entries = new Map<string, string>();
  calls: string[] = [];
  /** The next call of `command` (to `namespace` alone, when given: "(current)" or "#sign-ins-v1") is refused. */
  refuse: { command: string; message: string; namespace?: string } | null = null;
  /** What the next read answers instead of the entry. */
  readBack: string | null | undefined = undefined;
  /** While set, every call is recorded at once and answered only when it settles. */
  held: Promise<void> | null = null;

  bridge: HostBridge = {
    invoke: async <T>(command: string, args?: Record<string, unknown>): Promise<T> => {
      const namespace = String(args?.namespace);
      const label = namespace.slice(apiBase.length) || "(current)";
      this.calls.push(`${command} ${label}`);
      if (this.held) await this.held;
      if (this.refuse?.command === command && (this.refuse.namespace ?? label) === label) {
        const { message } = this.refuse;
        this.refuse = null;
        throw message;
      }
      if (command === "secure_session_read") {
        if (this.readBack !== undefined) {
          const value = this.readBack;
          this.readBack = undefined;
          return value as T;
        }
        return (this.entries.get(namespace) ?? null) as T;
      }
      if (command === "secure_session_write") {
        const value = String(args?.value);
        if (new TextEncoder().encode(value).length > 2048)
          throw "The session is too large for the OS credential vault.";
        this.entries.set(namespace, value);
        return null as T;
      }
      if (command === "secure_session_delete") {
        this.entries.delete(namespace);
        return null as T;
      }
      throw `Unknown command ${command}`;
    },
    listen: async () => () => {},
    emit: async () => {},
  };

  current(): Session | null {
    const text = this.entries.get(apiBase);
    return text ? (JSON.parse(text) as Session) : null;
  }

  list(): { companyId: string; companyName?: string }[] | null {
    const text = this.entries.get(`${apiBase}#sign-ins-v1`);
    return text ? JSON.parse(text) : null;
  }

  writes(): string[] {
    return this.calls.filter((c) => !c.startsWith("secure_session_read"));
  }
}

class MemoryStorage {
  private map = new Map<string, string>();
  getItem(key: string) {
    return this.map.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    this.map.set(key, String(value));
  }
  removeItem(key: string) {
    this.map.delete(key);
  }
  clear() {
    this.map.clear();
  }
}

const storage = new MemoryStorage();
(globalThis as { localStorage?: unknown }).localStorage = storage;

let vault: FakeVault;
const service = useLocalService();
const revoked: string[] = [];

beforeEach(() => {
  vault = new FakeVault();
  setHostBridge(vault.bridge);
  resetVault();
  storage.clear();
  revoked.length = 0;
  setTransport({
    fetch: (input, init) => {
      const auth = (init?.headers as Record<string, string> | undefined)?.authorization;
      if (String(input).endsWith("/auth/signout") && auth) revoked.push(auth.slice("Bearer ".length));
      return globalThis.fetch(input, init);
    },
  });
});
afterEach(() => {
  setHostBridge(undefined);
});

function company(name: string, extra: object = {}) {
  return service.seed({
    company: { name },
    people: [{ name: "Pat", email: `pat-${name.toLowerCase()}@x.test`, ...extra }],
  });
}

function sessionOf(seeded: ReturnType<typeof company>): Session {
  return { token: seeded.people[0]!.token, companyId: seeded.companyId, personId: seeded.people[0]!.id, expiresAt: "" };
}

describe("the vault layouts, step by step", () => {
  it("keeps only the current entry for one company, a list from the moment a second is added", async () => {
    const alpha = sessionOf(company("Alpha"));
    const beta = sessionOf(company("Beta"));

    await saveSession({ ...alpha, extra: "not kept" } as Session);
    expect(vault.current()).toEqual(alpha);
    expect(vault.list()).toBeNull();

    await parkSession("  Alpha AB  ");
    expect(vault.current()).toBeNull();
    expect(vault.list()).toEqual([{ ...alpha, companyName: "Alpha AB" }]);
    expect(storage.getItem("orvanet.adding")).not.toBeNull();

    await saveSession(beta);
    expect(vault.current()).toEqual(beta);
    expect(vault.list()!.map((e) => e.companyId)).toEqual([beta.companyId, alpha.companyId]);
    expect(storage.getItem("orvanet.adding")).toBeNull();

    await nameCurrentSignIn("Beta");
    expect(signIns().map((e) => e.companyName)).toEqual(["Beta", "Alpha AB"]);

    // Signing out of one of two keeps a list of one: the current slot is empty.
    await saveSession(null);
    expect(vault.current()).toBeNull();
    expect(vault.list()).toEqual([{ ...alpha, companyName: "Alpha AB" }]);

    expect(await resumeSignIn()).toBe(true);
    expect(vault.current()).toEqual(alpha);
    expect(vault.list()).toBeNull();
    expect(loadSession()).toEqual(alpha);
  });

  it("refuses a sixth company before any write, and the service sees its token signed out", async () => {
    const held: Session[] = [];
    for (let i = 0; i < MAX_SIGN_INS; i++) {
      const s = sessionOf(company(`Held${i}`));
      held.push(s);
      await saveSession(s);
      await parkSession(`Held ${i}`);
    }
    const before = new Map(vault.entries);
    const writes = vault.writes().length;
    const sixth = sessionOf(company("Sixth"));

    await expect(saveSession(sixth)).rejects.toThrow("This device already holds 5 companies. Sign out of one first.");
    expect(vault.writes()).toHaveLength(writes);
    expect(vault.entries).toEqual(before);
    await seen(service, (r) => r.path === "/auth/signout" && r.headers.authorization === `Bearer ${sixth.token}`);
    expect(service.state.sessions.get(sixth.token)!.revoked).toBe(true);
  });

  it("refuses a list that would not fit the vault's 2,048 bytes, before writing", async () => {
    const long = (i: number): Session => ({
      token: `${i}`.padEnd(400, "t"),
      companyId: `c${i}`,
      personId: "p",
      expiresAt: "",
    });
    await saveSession(long(1));
    await parkSession();
    await saveSession(long(2));
    await parkSession();
    await saveSession(long(3));
    await parkSession();
    await saveSession(long(4));
    await parkSession();
    const writes = vault.writes().length;
    await expect(saveSession(long(5))).rejects.toThrow(
      "Secure storage on this device cannot hold another company. Sign out of one first.",
    );
    expect(vault.writes()).toHaveLength(writes);
    expect(revoked).toContain(long(5).token);
  });
});

describe("verified writes", () => {
  it("leaves the old session in place when the read-back differs", async () => {
    const alpha = sessionOf(company("Alpha"));
    await saveSession(alpha);
    const again = { ...alpha, token: "another-token" };
    vault.readBack = "{}";
    await expect(saveSession(again)).rejects.toThrow(
      "Secure sign-in storage could not confirm this change. Try again.",
    );
    expect(loadSession()).toEqual(alpha);
  });

  it("passes the shell's refusal through and changes nothing in memory", async () => {
    const alpha = sessionOf(company("Alpha"));
    vault.refuse = {
      command: "secure_session_write",
      message: "The session could not be saved in the OS credential vault.",
    };
    await expect(saveSession(alpha)).rejects.toThrow("The session could not be saved in the OS credential vault.");
    expect(loadSession()).toBeNull();
  });

  it("does not revoke the replaced current token until the new one is stored", async () => {
    const seeded = company("Alpha");
    const first = sessionOf(seeded);
    await saveSession(first);
    const second = { ...first, token: "second-token-of-alpha" };
    vault.refuse = {
      command: "secure_session_write",
      message: "The session could not be saved in the OS credential vault.",
    };
    await expect(saveSession(second)).rejects.toThrow();
    expect(revoked).not.toContain(first.token);
    expect(vault.current()).toEqual(first);

    await saveSession(second);
    expect(vault.current()).toEqual(second);
    expect(revoked).toContain(first.token);
  });

  it("signing in again to a company stepped out of keeps a live sign-in when the current slot refuses it", async () => {
    const alpha = sessionOf(company("Alpha"));
    await saveSession(alpha);
    await parkSession("Alpha");
    const again = { ...alpha, token: "second-token-of-alpha" };
    vault.refuse = {
      command: "secure_session_write",
      namespace: "(current)",
      message: "The session could not be saved in the OS credential vault.",
    };
    await expect(saveSession(again)).rejects.toThrow("The session could not be saved in the OS credential vault.");
    expect(vault.current()).toBeNull();
    const held = vault.list()?.[0] as Session | undefined;
    expect(held).toMatchObject({ companyId: alpha.companyId, personId: alpha.personId });
    expect(revoked).not.toContain(held!.token);

    await saveSession(again);
    expect(vault.current()).toEqual(again);
    expect(vault.list()).toBeNull();
    expect(revoked).toContain(alpha.token);
    expect(revoked).not.toContain(again.token);
  });

  it("keeps the last held sign-in when another is dropped while no company is current", async () => {
    const alpha = sessionOf(company("Alpha"));
    const beta = sessionOf(company("Beta"));
    await saveSession(alpha);
    await parkSession("Alpha");
    await saveSession(beta);
    await parkSession("Beta");
    await dropSignIn(beta);
    expect(vault.list()).toEqual([{ ...alpha, companyName: "Alpha" }]);
    expect(await resumeSignIn()).toBe(true);
    expect(loadSession()).toEqual(alpha);
  });

  it("empties the per-account caches on every change of the current session", async () => {
    const alpha = sessionOf(company("Alpha"));
    let cleared = 0;
    const stop = clearOnSessionChange(() => cleared++);
    rememberPreparations(alpha.token, [{ itemId: "i_1", state: "ready" }]);
    await saveSession(alpha);
    await parkSession();
    stop();
    expect(cleared).toBe(2);
    expect(cachedPreparations(alpha.token)).toEqual([]);
  });

  it("refuses without the shell instead of falling back to page storage", async () => {
    setHostBridge(null);
    await expect(bootstrapSession()).rejects.toThrow("Secure sign-in storage is available only in the Orvanet app.");
    await expect(saveSession(sessionOf(company("Alpha")))).rejects.toThrow();
    expect(storage.getItem("orvanet.session")).toBeNull();
  });
});

describe("start", () => {
  it("moves an older page-stored session into the vault and then removes it", async () => {
    const alpha = sessionOf(company("Alpha"));
    storage.setItem("orvanet.session", JSON.stringify(alpha));
    await bootstrapSession();
    expect(loadSession()).toEqual(alpha);
    expect(vault.current()).toEqual(alpha);
    expect(storage.getItem("orvanet.session")).toBeNull();
  });

  it("asks for the session and the list of sign-ins together, the session first", async () => {
    const alpha = sessionOf(company("Alpha"));
    await saveSession(alpha);
    resetVault();
    vault.calls = [];
    let release = () => {};
    vault.held = new Promise<void>((resolve) => (release = resolve));
    const opening = bootstrapSession();
    expect(vault.calls).toEqual(["secure_session_read (current)", "secure_session_read #sign-ins-v1"]);
    release();
    await opening;
    expect(loadSession()).toEqual(alpha);
    expect(signIns().map((entry) => entry.companyId)).toEqual([alpha.companyId]);
  });

  it("fails whole on a locked vault and keeps the older copy", async () => {
    storage.setItem("orvanet.session", JSON.stringify(sessionOf(company("Alpha"))));
    vault.refuse = { command: "secure_session_read", message: "Unlock the OS credential vault to sign in." };
    await expect(bootstrapSession()).rejects.toThrow("Unlock the OS credential vault to sign in.");
    expect(storage.getItem("orvanet.session")).not.toBeNull();
    expect(loadSession()).toBeNull();
  });

  it.each([
    ["19 minutes ago", -19, false],
    ["21 minutes ago", -21, true],
    ["in the future", 5, true],
    ["never (no clock)", null, true],
  ])("with an errand started %s, resumes a held company: %s", async (_case, minutes, resumes) => {
    const alpha = sessionOf(company("Alpha"));
    await saveSession(alpha);
    await parkSession("Alpha");
    const now = Date.now();
    if (minutes === null) storage.removeItem("orvanet.adding");
    else storage.setItem("orvanet.adding", String(now + minutes * 60_000));
    await resumeIfAbandoned(now);
    expect(loadSession() !== null).toBe(resumes);
  });
});

describe("parseSignIns", () => {
  const s = (companyId: string, extra: object = {}) => ({
    token: `t-${companyId}`,
    companyId,
    personId: "p",
    expiresAt: "",
    ...extra,
  });
  const now = Date.parse("2030-01-01T00:00:00.000Z");
  it.each([
    ["not JSON", "{", []],
    ["not an array", JSON.stringify(s("a")), []],
    [
      "the same company and person twice: the first wins",
      JSON.stringify([s("a"), { ...s("a"), token: "other" }]),
      ["t-a"],
    ],
    ["an empty expiry: kept", JSON.stringify([s("a")]), ["t-a"]],
    [
      "expired a millisecond ago: dropped",
      JSON.stringify([
        s("a", { expiresAt: "2029-12-31T23:59:59.999Z" }),
        s("b", { expiresAt: "2030-01-01T00:00:00.001Z" }),
      ]),
      ["t-b"],
    ],
    [
      "not a session: skipped",
      JSON.stringify([{ token: "", companyId: "x", personId: "p", expiresAt: "" }, s("b")]),
      ["t-b"],
    ],
    ["seven entries: five", JSON.stringify("abcdefg".split("").map((c) => s(c))), ["t-a", "t-b", "t-c", "t-d", "t-e"]],
  ])("reads %s", (_case, text, tokens) => {
    expect(parseSignIns(text, now).map((e) => e.token)).toEqual(tokens);
  });

  it("trims names, drops blank ones and cuts long ones to 60", () => {
    const list = parseSignIns(
      JSON.stringify([
        s("a", { companyName: "   " }),
        s("b", { companyName: "x".repeat(80) }),
        s("c", { companyName: " C " }),
      ]),
      now,
    );
    expect(list.map((e) => e.companyName)).toEqual([undefined, "x".repeat(60), "C"]);
  });
});

describe("settling sign-in answers", () => {
  let person = 0;
  let email = "";
  async function twoCompanies() {
    email = `lu${++person}@two.test`;
    const acme = service.seed({ company: { name: "Acme" }, people: [{ name: "Lu", email }] });
    const beta = service.seed({ company: { name: "Beta" }, people: [{ name: "Lu", email }] });
    await fetch(`${service.url}/auth/link`, { method: "POST", body: JSON.stringify({ email }) });
    return { acme, beta, code: service.state.codes.get(email)! };
  }

  afterEach(() => {
    onCompanyChoice(null);
    onVerifiedEntry(null);
  });

  it("asks which company for a code typed here, and keeps the other company once the session is saved", async () => {
    const { acme, beta, code } = await twoCompanies();
    onCompanyChoice(async (choice) => {
      expect(choice.startedHere).toBe(true);
      return { companyId: beta.companyId, addOthers: true };
    });
    const session = await redeemSignIn(code.code, email);
    expect(session.companyId).toBe(beta.companyId);
    expect(Object.keys(session).sort()).toEqual(["companyId", "expiresAt", "personId", "token"]);
    await saveSession(session);
    expect(vault.list()!.map((e) => [e.companyId, e.companyName])).toEqual([
      [beta.companyId, undefined],
      [acme.companyId, "Acme"],
    ]);
  });

  it("never adds other companies for a sign-in that began elsewhere", async () => {
    const { beta, code } = await twoCompanies();
    onCompanyChoice(async () => ({ companyId: beta.companyId, addOthers: true }));
    service.clearRequests();
    await saveSession(await redeemSignIn(code.linkToken));
    const choose = service.requests().find((r) => r.path === "/auth/choose")!;
    expect(JSON.parse(choose.body).others).toBeUndefined();
    expect(vault.list()).toBeNull();
  });

  it("says the sign-in expired when no screen can answer the company question or the entry", async () => {
    const { code } = await twoCompanies();
    await expect(redeemSignIn(code.code, email)).rejects.toThrow("That sign-in has expired. Ask for a new code.");
    await fetch(`${service.url}/auth/link`, { method: "POST", body: JSON.stringify({ email: "nobody@two.test" }) });
    const nobody = service.state.codes.get("nobody@two.test")!;
    await expect(redeemSignIn(nobody.code, "nobody@two.test")).rejects.toThrow(
      "That sign-in has expired. Ask for a new code.",
    );
  });

  it("revokes the new session and the others minted with it when a sixth company is refused", async () => {
    for (let i = 0; i < MAX_SIGN_INS; i++) {
      await saveSession(sessionOf(company(`Full${i}`)));
      await parkSession();
    }
    const { beta, code } = await twoCompanies();
    onCompanyChoice(async () => ({ companyId: beta.companyId, addOthers: true }));
    const session = await redeemSignIn(code.code, email);
    await expect(saveSession(session)).rejects.toThrow("This device already holds 5 companies.");
    expect(revoked).toHaveLength(2);
    expect(revoked[0]).toBe(session.token);
  });
});
