import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

type Connections = typeof import("../../../src/core/session/connections");
const NOW = Date.UTC(2025, 0, 6, 9, 0, 0);
const MINUTE = 60_000;

async function at(address: string): Promise<Connections> {
  window.history.replaceState(null, "", address);
  vi.resetModules();
  return import("../../../src/core/session/connections");
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.restoreAllMocks();
  window.history.replaceState(null, "", "/");
});

describe("Slack claims", () => {
  it("takes the claim and its team out of the address and offers the team", async () => {
    const c = await at("/?slackClaim=abc.123-XYZ&team=%20Acme%20HQ%20&x=1");
    c.captureSlackClaim(NOW);
    expect(window.location.search).toBe("?x=1");
    expect(JSON.parse(localStorage.getItem(c.SLACK_CLAIM_KEY)!)).toEqual({
      code: "abc.123-XYZ",
      team: "Acme HQ",
      at: NOW,
    });
    expect(c.pendingSlackClaim(NOW + MINUTE)).toEqual({ team: "Acme HQ" });
  });

  it.each([
    ["no team", "/?slackClaim=abc", "your Slack workspace"],
    ["a long team", `/?slackClaim=abc&team=${"t".repeat(200)}`, "t".repeat(120)],
  ])("names %s as it should", async (_, address, team) => {
    const c = await at(address);
    c.captureSlackClaim(NOW);
    expect(c.pendingSlackClaim(NOW)).toEqual({ team });
  });

  it.each([
    ["an empty code", "/?slackClaim=&team=Acme", "?slackClaim=&team=Acme"],
    ["an oversized code", `/?slackClaim=${"a".repeat(257)}&team=Acme`, ""],
    ["a code with markup", "/?slackClaim=%3Cscript%3E", ""],
    ["two codes", "/?slackClaim=a&slackClaim=b", ""],
  ])("keeps nothing for %s", async (_, address, search) => {
    const c = await at(address);
    c.captureSlackClaim(NOW);
    expect(window.location.search).toBe(search);
    expect(localStorage.getItem(c.SLACK_CLAIM_KEY)).toBeNull();
  });

  it("lives a short while and is gone once used", async () => {
    const c = await at("/?slackClaim=abc&team=Acme");
    c.captureSlackClaim(NOW);
    expect(c.pendingSlackClaim(NOW + c.SLACK_CLAIM_LIFETIME_MS)).toBeNull();
    expect(localStorage.getItem(c.SLACK_CLAIM_KEY)).toBeNull();

    window.history.replaceState(null, "", "/?slackClaim=abc&team=Acme");
    c.captureSlackClaim(NOW);
    expect(c.consumeSlackClaim(NOW)).toEqual({ code: "abc", team: "Acme", at: NOW });
    expect(c.consumeSlackClaim(NOW)).toBeNull();
    expect(c.pendingSlackClaim(NOW)).toBeNull();
  });

  it("ignores blocked storage", async () => {
    const c = await at("/?slackClaim=abc");
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("blocked", "SecurityError");
    });
    expect(() => c.captureSlackClaim(NOW)).not.toThrow();
    expect(window.location.search).toBe("");
  });
});

describe("first-touch attribution", () => {
  async function attribution(address: string, referrer = "") {
    window.history.replaceState(null, "", address);
    Object.defineProperty(document, "referrer", { value: referrer, configurable: true });
    vi.resetModules();
    const a = await import("../../../src/core/session/attribution");
    a.captureAttribution(NOW);
    return a;
  }

  it("reads campaign tags, an ad click, the referring host and the landing path", async () => {
    const a = await attribution(
      `/join?utm_source=news&utm_medium=%20mail%20&utm_campaign=${"c".repeat(130)}&gclid=x1&try=1`,
      "https://www.example.org/post?id=1",
    );
    expect(a.currentAttribution()).toEqual({
      source: "news",
      medium: "mail",
      campaign: "c".repeat(120),
      adClick: true,
      referrer: "www.example.org",
      landing: "/join",
      firstSeenAt: new Date(NOW).toISOString(),
      tried: true,
    });
  });

  it("keeps only a well-formed join token and leaves the address alone", async () => {
    const token = "J".repeat(43);
    let a = await attribution(`/?join=${token}`, `${window.location.origin}/x`);
    expect(a.currentJoinToken()).toBe(token);
    expect(a.currentAttribution()?.referrer).toBeUndefined();
    expect(window.location.search).toBe(`?join=${token}`);
    a = await attribution(`/?join=short`);
    expect(a.currentJoinToken()).toBeNull();
  });
});
