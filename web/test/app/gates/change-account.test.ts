import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import {
  changeAccount,
  SIGN_OUT_LIMIT_MS,
  type AccountChange,
  type ChangeAccountDeps,
} from "../../../src/app/gates/change-account";

const held = (n: number) => ({ token: `t${n}`, companyId: `c${n}`, personId: `p${n}` });

// Fakes that write every step into one log, so the order is what the test reads.
function fakes(over: { signIns?: number; cleaning?: boolean; fail?: string; signOut?: "hang" | "fail" } = {}) {
  const log: string[] = [];
  const list = Array.from({ length: over.signIns ?? 2 }, (_, i) => held(i + 1));
  const step = (name: string) => async () => {
    log.push(name);
    if (over.fail === name) throw new Error(`${name} failed`);
  };
  const deps: ChangeAccountDeps = {
    privacyCleanupPending: () => over.cleaning === true,
    stopSync: () => log.push("stop sync"),
    startSync: () => log.push("start sync"),
    save: step("save"),
    companyName: () => "Acme",
    session: () => list[0] ?? null,
    signIns: () => list,
    maxSignIns: 5,
    resumeSignIn: async (target) => {
      log.push(`resume ${target ? target.companyId : "first"}`);
      if (over.fail === "resume") throw new Error("resume failed");
      return true;
    },
    parkSession: async (name) => {
      log.push(`park ${name}`);
      if (over.fail === "park") throw new Error("park failed");
    },
    clearSession: step("clear session"),
    signOut: (token, signal) => {
      log.push(`sign out ${token}`);
      if (over.signOut === "fail") return Promise.reject(new Error("offline"));
      if (over.signOut === "hang") {
        return new Promise<void>((_, reject) =>
          signal.addEventListener("abort", () => {
            log.push("aborted");
            reject(new Error("aborted"));
          }),
        );
      }
      return Promise.resolve();
    },
    forgetMobilePush: step("forget push"),
    markCreateCompany: () => log.push("mark create"),
    reload: () => log.push("reload"),
    freeze: () => {
      log.push("freeze");
      return () => log.push("thaw");
    },
    setTimer: (run, ms) => setTimeout(run, ms),
    clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
  };
  return { deps, log };
}

// Runs a change until it reloads (it never resolves) or rejects.
async function run(change: AccountChange, deps: ChangeAccountDeps): Promise<string | null> {
  let error: string | null = null;
  void changeAccount(change, deps).catch((e: Error) => {
    error = e.message;
  });
  await vi.runAllTimersAsync();
  return error;
}

describe("changeAccount", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each<[string, AccountChange, string[]]>([
    ["switch", { kind: "switch", target: { companyId: "c2", personId: "p2" } }, ["resume c2"]],
    ["add", { kind: "add" }, ["park Acme"]],
    ["create", { kind: "create" }, ["park Acme", "mark create"]],
    ["signout", { kind: "signout" }, ["forget push", "sign out t1", "clear session", "resume first"]],
  ])("%s: stops sync, saves, changes the sign-in, then reloads", async (_kind, change, middle) => {
    const { deps, log } = fakes();
    expect(await run(change, deps)).toBeNull();
    expect(log).toEqual(["freeze", "stop sync", "save", ...middle, "reload"]);
  });

  it("refuses a company that is no longer held, keeping the account and restarting sync", async () => {
    const { deps, log } = fakes();
    const error = await run({ kind: "switch", target: { companyId: "c9", personId: "p9" } }, deps);
    expect(error).toBe(copy.shell.companySignedOut);
    expect(log).toEqual(["freeze", "stop sync", "save", "start sync", "thaw"]);
  });

  it("refuses to add or create on a full device before any sign-in changes; switching still works", async () => {
    for (const kind of ["add", "create"] as const) {
      const { deps, log } = fakes({ signIns: 5 });
      expect(await run({ kind }, deps)).toBe(copy.companies.full(5));
      expect(log).toEqual(["freeze", "stop sync", "save", "start sync", "thaw"]);
    }
    const { deps, log } = fakes({ signIns: 5 });
    expect(await run({ kind: "switch", target: { companyId: "c5", personId: "p5" } }, deps)).toBeNull();
    expect(log).toContain("reload");
  });

  it("refuses every change but sign-out while a privacy cleanup is pending, before touching anything", async () => {
    for (const change of [
      { kind: "add" },
      { kind: "create" },
      { kind: "switch", target: held(2) },
    ] as AccountChange[]) {
      const { deps, log } = fakes({ cleaning: true });
      expect(await run(change, deps)).toBe(copy.shell.privacyCleanup);
      expect(log).toEqual([]);
    }
  });

  it("lets sign-out through a pending privacy cleanup, writing the record twice first", async () => {
    const { deps, log } = fakes({ cleaning: true });
    expect(await run({ kind: "signout" }, deps)).toBeNull();
    expect(log.slice(0, 4)).toEqual(["freeze", "stop sync", "save", "save"]);
    expect(log.at(-1)).toBe("reload");
  });

  it("signs out within the limit while the service hangs, and ignores its failures", async () => {
    const hanging = fakes({ signOut: "hang" });
    let error: unknown = null;
    void changeAccount({ kind: "signout" }, hanging.deps).catch((e) => (error = e));
    await vi.advanceTimersByTimeAsync(SIGN_OUT_LIMIT_MS - 1);
    expect(hanging.log).not.toContain("clear session");
    await vi.advanceTimersByTimeAsync(1);
    expect(hanging.log.slice(-4)).toEqual(["aborted", "clear session", "resume first", "reload"]);
    expect(error).toBeNull();

    const failing = fakes({ signOut: "fail" });
    expect(await run({ kind: "signout" }, failing.deps)).toBeNull();
    expect(failing.log).toContain("reload");
  });

  it("still reloads when no other held company can be opened after sign-out", async () => {
    const { deps, log } = fakes({ fail: "resume" });
    expect(await run({ kind: "signout" }, deps)).toBeNull();
    expect(log.slice(-2)).toEqual(["resume first", "reload"]);
  });

  it.each([
    ["save", { kind: "add" } as AccountChange],
    ["park", { kind: "add" } as AccountChange],
    ["clear session", { kind: "signout" } as AccountChange],
  ])("a failing %s restarts sync and rejects with its error", async (step, change) => {
    const { deps, log } = fakes({ fail: step });
    expect(await run(change, deps)).toBe(`${step} failed`);
    expect(log.slice(-2)).toEqual(["start sync", "thaw"]);
    expect(log).not.toContain("reload");
  });
});
