// The device's other companies: the registered opener, and the watch that rings for a company that newly needs
// this person.
import { afterEach, describe, expect, it, vi } from "vitest";
import { setRequestBase, setTransport } from "../../../src/core/api";
import { onOpenCompany, openCompany, setWatchDeps, watchOtherCompanies } from "../../../src/core/session/companies";

const FAR = "2999-01-01T00:00:00.000Z";
const current = { token: "tok-acme", companyId: "c_acme", personId: "p1", expiresAt: FAR };
const beta = { token: "tok-beta", companyId: "c_beta", personId: "p2", expiresAt: FAR, companyName: "Beta" };

afterEach(() => {
  setWatchDeps();
  setTransport();
  setRequestBase();
  onOpenCompany(null);
});

describe("the company opener", () => {
  it("hands the company to the registered opener, and does nothing without one", async () => {
    await expect(openCompany({ companyId: "c_beta", personId: "p2" })).resolves.toBeUndefined();
    const opener = vi.fn(async () => {});
    onOpenCompany(opener);
    await openCompany({ companyId: "c_beta", personId: "p2" });
    expect(opener).toHaveBeenCalledWith({ companyId: "c_beta", personId: "p2" });
  });
});

describe("watching the other companies", () => {
  it("rings once for a company whose count rises from nothing, never for the current one, and not while offline", async () => {
    const counts: Record<string, (number | null)[]> = { "tok-beta": [0, 0, 3, 4], "tok-acme": [9] };
    const asked: string[] = [];
    let online = true;
    let tick: () => void = () => {};
    let focus: () => void = () => {};
    setRequestBase("http://service.test");
    setTransport({
      fetch: vi.fn(async (_url: unknown, init?: RequestInit) => {
        const token = String((init?.headers as Record<string, string>).authorization).replace("Bearer ", "");
        asked.push(token);
        const next = counts[token]!.shift();
        return next === null
          ? new Response("", { status: 503 })
          : new Response(JSON.stringify({ count: next }), { status: 200 });
      }) as unknown as typeof fetch,
    });
    setWatchDeps({
      signIns: () => [current, beta],
      online: () => online,
      setInterval: (run) => ((tick = run), 1),
      clearInterval: () => {},
      target: {
        addEventListener: (_: string, run: () => void) => void (focus = run),
        removeEventListener: () => {},
      } as never,
    });
    const rung: string[] = [];
    const stop = watchOtherCompanies((company) => rung.push(`${company.companyId} ${company.name}`));
    const settle = () => new Promise((r) => setTimeout(r, 0));
    await settle();
    tick();
    await settle();
    expect(rung).toEqual([]);
    online = false;
    focus();
    await settle();
    expect(asked).toEqual(["tok-beta", "tok-beta"]);
    online = true;
    focus();
    await settle();
    tick();
    await settle();
    expect(rung).toEqual(["c_beta Beta"]);
    expect(asked).not.toContain("tok-acme");
    stop();
  });
});
