import { describe, expect, it, vi } from "vitest";
import type { Session } from "../../../src/core/api";
import {
  captureSignInReturn,
  signInReturnRunner,
  type SignInReturn,
  type SignInReturnActions,
} from "../../../src/app/links/sign-in-return";

const TOKEN = "t".repeat(43);
const TICKET = "k".repeat(43);
const INVALID = "This sign-in link is incomplete or damaged. Ask for a new one.";
const OTHER = "Another account is open on this device. Sign out of it first to use this sign-in link.";

function capture(address: string) {
  const replaced: string[] = [];
  const result = captureSignInReturn(`https://app.example${address}`, (to) => replaced.push(to));
  return { result, replaced };
}

describe("capturing a sign-in return", () => {
  it.each<[string, SignInReturn | null, string | null]>([
    [`/signin?token=${TOKEN}`, { kind: "token", token: TOKEN, flow: "email" }, "/signin"],
    [`/join?token=${TOKEN}&flow=email&x=1`, { kind: "token", token: TOKEN, flow: "email" }, "/join?x=1"],
    [
      `/signin#token=${TOKEN}&flow=oauth&company=c1&person=p1`,
      { kind: "token", token: TOKEN, flow: "oauth" },
      "/signin",
    ],
    [`/signin#ticket=${TICKET}`, { kind: "ticket", ticket: TICKET }, "/signin"],
    ["/signin?token=bad!", { kind: "error", message: INVALID }, "/signin"],
    [`/signin?token=${"t".repeat(19)}`, { kind: "error", message: INVALID }, "/signin"],
    [`/signin?token=${"t".repeat(513)}`, { kind: "error", message: INVALID }, "/signin"],
    [`/signin?token=${TOKEN}&token=${TOKEN}`, { kind: "error", message: INVALID }, "/signin"],
    [`/signin?token=${TOKEN}#token=${TOKEN}`, { kind: "error", message: INVALID }, "/signin"],
    [`/signin?token=${TOKEN}#ticket=${TICKET}`, { kind: "error", message: INVALID }, "/signin"],
    [`/signin?token=${TOKEN}&flow=magic`, { kind: "error", message: INVALID }, "/signin"],
    [`/signin?ticket=${TICKET}`, { kind: "error", message: INVALID }, "/signin"],
    [`/signin#ticket=short`, { kind: "error", message: INVALID }, "/signin"],
    ["/signin?company=c1", { kind: "error", message: INVALID }, "/signin"],
    ["/signin?error=The%20link%20expired.", { kind: "error", message: "The link expired." }, "/signin"],
    [`/signin?error=${"e".repeat(300)}`, { kind: "error", message: "e".repeat(250) }, "/signin"],
    ["/signin?error=", { kind: "error", message: INVALID }, "/signin"],
    ["/signin?x=1", null, null],
    [`/?token=${TOKEN}`, null, null],
    [`/signinx?token=${TOKEN}`, null, null],
  ])("%s gives %j and leaves %j", (address, result, replaced) => {
    const captured = capture(address);
    expect(captured.result).toEqual(result);
    expect(captured.replaced).toEqual(replaced === null ? [] : [replaced]);
  });
});

const ADA: Session = {
  token: "a".repeat(40),
  companyId: "c_acme",
  personId: "p_ada",
  expiresAt: "2999-01-01T00:00:00Z",
};
const BOB: Session = {
  token: "b".repeat(40),
  companyId: "c_acme",
  personId: "p_bob",
  expiresAt: "2999-01-01T00:00:00Z",
};

function actions(current: Session | null = null) {
  const log: string[] = [];
  const a: SignInReturnActions & { log: string[] } = {
    log,
    redeem: vi.fn(async (token: string, ask: boolean) => {
      log.push(`redeem ${token.slice(0, 1)} ask=${ask}`);
      return ADA;
    }),
    validate: vi.fn(async () => {
      log.push("validate");
      return ADA;
    }),
    choose: vi.fn(async () => {
      log.push("choose");
      return ADA;
    }),
    current: () => current,
    save: vi.fn(async (s: Session) => {
      log.push(`save ${s.personId}`);
    }),
    discard: vi.fn((s: Session) => {
      log.push(`discard ${s.personId}`);
    }),
  };
  return a;
}

describe("finishing a sign-in return", () => {
  it("does nothing without a return, and nothing again after it completed", async () => {
    const none = actions();
    await signInReturnRunner(null, none)();
    expect(none.log).toEqual([]);

    const a = actions();
    const run = signInReturnRunner({ kind: "token", token: TOKEN, flow: "email" }, a);
    const [first, second] = [run(), run()];
    expect(first).toBe(second);
    await first;
    await run();
    expect(a.log).toEqual(["redeem t ask=true", "save p_ada"]);
  });

  it.each<[SignInReturn, string[]]>([
    [{ kind: "token", token: TOKEN, flow: "oauth" }, ["validate", "save p_ada"]],
    [{ kind: "ticket", ticket: TICKET }, ["choose", "save p_ada"]],
  ])("finishes %j with its own action", async (input, log) => {
    const a = actions();
    await signInReturnRunner(input, a)();
    expect(a.log).toEqual(log);
  });

  it("rejects with an error return's text every time", async () => {
    const run = signInReturnRunner({ kind: "error", message: "The link expired." }, actions());
    await expect(run()).rejects.toThrow("The link expired.");
    await expect(run()).rejects.toThrow("The link expired.");
  });

  it("asks no company question while one is open, and keeps the same account's new session", async () => {
    const a = actions(ADA);
    await signInReturnRunner({ kind: "token", token: TOKEN, flow: "email" }, a)();
    expect(a.log).toEqual(["redeem t ask=false", "save p_ada"]);
  });

  it("discards a session of another person and refuses a ticket while a company is open", async () => {
    const a = actions(BOB);
    await expect(signInReturnRunner({ kind: "token", token: TOKEN, flow: "email" }, a)()).rejects.toThrow(OTHER);
    expect(a.log).toEqual(["redeem t ask=false", "discard p_ada"]);

    const b = actions(BOB);
    await expect(signInReturnRunner({ kind: "ticket", ticket: TICKET }, b)()).rejects.toThrow(OTHER);
    expect(b.log).toEqual([]);
  });

  it("reuses the session it obtained when only the save failed", async () => {
    const a = actions();
    (a.save as ReturnType<typeof vi.fn>).mockRejectedValueOnce(new Error("Secure storage is busy."));
    const run = signInReturnRunner({ kind: "token", token: TOKEN, flow: "email" }, a);
    await expect(run()).rejects.toThrow("Secure storage is busy.");
    await run();
    expect(a.redeem).toHaveBeenCalledTimes(1);
    expect(a.save).toHaveBeenCalledTimes(2);
  });
});
