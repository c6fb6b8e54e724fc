// @vitest-environment node
import { afterEach, describe, expect, it } from "vitest";
import { sessionClient, setRequestBase, setTransport, type SessionClient } from "../../../src/core/api";

const session = { token: "tok_session", companyId: "c1", personId: "me", expiresAt: "2999-01-01T00:00:00.000Z" };

afterEach(() => {
  setTransport();
  setRequestBase();
});

describe("the session's client", () => {
  it.each<[string, (client: SessionClient) => Promise<unknown>, string, string]>([
    ["reads an AI app's request", (c) => c.aiAppRequest("r_1"), "GET", "https://api.example/ai-apps/requests/r_1"],
    [
      "allows an AI app's request",
      (c) => c.answerAiAppRequest("r_1", true),
      "POST",
      "https://api.example/ai-apps/requests/r_1/approve",
    ],
    [
      "denies an AI app's request",
      (c) => c.answerAiAppRequest("r_1", false),
      "POST",
      "https://api.example/ai-apps/requests/r_1/deny",
    ],
    [
      "fetches a profile picture",
      (c) => c.profileImage("p/1", 1024),
      "GET",
      "https://api.example/people/p%2F1/profile-image",
    ],
  ])("%s with the bearer of its own session", async (_what, call, method, url) => {
    const sent: [string, string, string][] = [];
    setRequestBase("https://api.example");
    setTransport({
      fetch: async (input, init) => {
        const headers = (init?.headers ?? {}) as Record<string, string>;
        sent.push([init?.method ?? "GET", String(input), headers.authorization ?? ""]);
        return new Response("{}", { status: 200 });
      },
    });
    await call(sessionClient(session));
    expect(sent).toEqual([[method, url, "Bearer tok_session"]]);
  });
});
