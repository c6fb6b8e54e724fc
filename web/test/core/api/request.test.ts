// @vitest-environment node
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import {
  acceptPlacement,
  ApiError,
  capabilities,
  checkReachableAhead,
  clientName,
  failureText,
  oauthUrl,
  reachable,
  request,
  requestSignIn,
  revoke,
  setRequestBase,
  setSignInContext,
  setTransport,
  uploadAttachment,
} from "../../../src/core/api";
import { redeemSignIn } from "../../../src/core/session";
import { copy } from "../../../src/copy";
import { seen, useLocalService, type Seeded } from "../../support/service-harness";

const service = useLocalService();
let team: Seeded;

beforeAll(() => {
  team = service.seed({
    people: [{ name: "Ann", email: "ann@x.test" }],
    areas: [{ name: "IT support", aliases: ["laptop"], owners: ["ann@x.test"] }],
  });
});

const ann = () => team.people[0]!.token;

async function failure(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  throw new Error("expected a failure");
}

// Headers the platform's fetch adds on its own; everything else the client sent.
const PLATFORM = new Set([
  "host",
  "connection",
  "content-length",
  "accept",
  "accept-language",
  "accept-encoding",
  "sec-fetch-mode",
  "user-agent",
]);
const sent = (headers: Record<string, string>) =>
  Object.fromEntries(Object.entries(headers).filter(([key]) => !PLATFORM.has(key)));

describe("the JSON request primitive", () => {
  it.each([
    [
      "404 with a text error and code",
      { status: 404, body: { error: "Gone away.", code: "gone" } },
      "Gone away.",
      404,
      "gone",
    ],
    [
      "500 with an HTML page",
      { status: 500, body: "<html><body>Bad gateway</body></html>" },
      "That didn’t work. Nothing was lost. Try again.",
      500,
      undefined,
    ],
    ["409 whose code is a number", { status: 409, body: { error: "Taken.", code: 409 } }, "Taken.", 409, undefined],
    [
      "422 whose error is not text",
      { status: 422, body: { error: { why: "no" } } },
      "That didn’t work. Nothing was lost. Try again.",
      422,
      undefined,
    ],
  ])("turns %s into ApiError", async (_case, answer, message, status, code) => {
    setRequestBase(service.url);
    service.script("GET", "/capabilities", [answer]);
    const error = await failure(capabilities());
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ message, status });
    expect((error as ApiError).code).toBe(code);
  });

  it.each([
    ["an empty 204", { status: 204, body: null }],
    ["a 200 that is not JSON", { status: 200, body: "<html>ok</html>" }],
  ])("resolves %s as null", async (_case, answer) => {
    setRequestBase(service.url);
    service.script("GET", "/capabilities", [answer]);
    await expect(capabilities()).resolves.toBeNull();
  });

  it("passes the platform's failure through when nothing answers: a closed port, or no answer within the bound", async () => {
    setRequestBase("http://127.0.0.1:9");
    const closed = await failure(request("/health"));
    expect(closed).not.toBeInstanceOf(ApiError);

    setRequestBase(service.url);
    setTransport({ requestTimeoutMs: 200 });
    service.script("GET", "/map", [{ hang: true }]);
    const unanswered = await failure(request("/map", {}, ann()));
    expect(unanswered).not.toBeInstanceOf(ApiError);
    expect((unanswered as Error).name).toBe("TimeoutError");
  });

  it("words each failure for a person: the connection for no answer, never the platform's own text", async () => {
    setRequestBase("http://127.0.0.1:9");
    const closed = await failure(request("/health"));
    setRequestBase(service.url);
    setTransport({ requestTimeoutMs: 200 });
    service.script("GET", "/map", [{ hang: true }]);
    const late = await failure(request("/map", {}, ann()));
    service.script("GET", "/capabilities", [{ status: 409, body: { error: "Taken." } }]);
    const refused = await failure(capabilities());
    const cases: [string, unknown, string | undefined, string][] = [
      ["a closed port", closed, undefined, copy.err.unreachable],
      ["no answer within the bound", late, "Fallback.", copy.err.unreachable],
      ["the service's refusal", refused, "Fallback.", "Taken."],
      ["this app's own error", new Error("Choose a subject."), undefined, "Choose a subject."],
      ["a fault of the script", new TypeError("x is not a function"), "Fallback.", "Fallback."],
      ["something that is not an error", "boom", "Fallback.", "Fallback."],
      ["an empty message", new Error(""), undefined, copy.err.generic],
    ];
    for (const [name, error, fallback, text] of cases)
      expect([name, failureText(error, fallback)]).toEqual([name, text]);
    expect(copy.err.unreachable).not.toBe((closed as Error).message);
  });

  it("lets the caller's own abort end a request", async () => {
    setRequestBase(service.url);
    service.script("GET", "/map", [{ hang: true }]);
    const controller = new AbortController();
    const pending = request("/map", { signal: controller.signal }, ann());
    await seen(service, (r) => r.path === "/map");
    controller.abort();
    const error = await failure(pending);
    expect(error).not.toBeInstanceOf(ApiError);
  });

  it("sends exactly its three headers with a token and two without", async () => {
    setRequestBase(service.url);
    await request("/ops", { method: "POST", body: JSON.stringify({ ops: [] }) }, ann());
    await request("/auth/providers", { method: "GET" });
    const [withToken, without] = service.requests();
    expect(sent(withToken!.headers)).toEqual({
      "content-type": "application/json",
      "x-orvanet-client": clientName,
      authorization: `Bearer ${ann()}`,
    });
    expect(sent(without!.headers)).toEqual({ "content-type": "application/json", "x-orvanet-client": "web" });
  });
});

describe("raw-body requests", () => {
  it("uploads a file's bytes with its own headers and a percent-encoded name", async () => {
    setRequestBase(service.url);
    const created = await request<{ item: { id: string } }>(
      "/items",
      {
        method: "POST",
        body: JSON.stringify({
          id: "i_0000000000ABCDEFGHJKMNPQRS",
          body: "laptop broke",
          urgent: false,
          clarifyingAreaId: null,
        }),
      },
      ann(),
    );
    const name = "Kvitto #2 ä/b?.pdf";
    const file = new File([new Uint8Array([1, 2, 3, 4, 5])], name, { type: "application/pdf" });
    const attachment = await uploadAttachment(ann(), created.item.id, file, "att_0000000000ABCDEFGHJKMNPQRS");
    const upload = service.requests().find((r) => r.path === "/attachments")!;
    expect(sent(upload.headers)).toEqual({
      authorization: `Bearer ${ann()}`,
      "content-type": "application/pdf",
      "x-item-id": created.item.id,
      "x-attachment-id": "att_0000000000ABCDEFGHJKMNPQRS",
      "x-filename": encodeURIComponent(name),
    });
    expect(upload.bytes).toBe(5);
    expect(attachment).toMatchObject({ filename: "Kvitto #2 ä_b?.pdf", bytes: 5 });
  });

  it("names a file without a type application/octet-stream and says an upload failed in its own words", async () => {
    setRequestBase(service.url);
    service.script("POST", "/attachments", [{ status: 500, body: "<html>" }]);
    const error = await failure(uploadAttachment(ann(), "i_x", new File([new Uint8Array([1])], "a.bin")));
    expect(error).toMatchObject({ message: "That file did not upload.", status: 500 });
    expect((error as ApiError).code).toBeUndefined();
    expect(service.requests()[0]!.headers["content-type"]).toBe("application/octet-stream");
  });

  it("revokes with only the bearer header, and the service ends the session", async () => {
    setRequestBase(service.url);
    const extra = service.seed({ people: [{ name: "Bea", email: "bea@x.test" }] }).people[0]!.token;
    revoke(extra);
    const signout = await seen(service, (r) => r.path === "/auth/signout");
    expect(sent(signout.headers)).toEqual({ authorization: `Bearer ${extra}` });
    await expect(request("/map", {}, extra)).rejects.toMatchObject({ status: 401 });
  });

  it("answers the first reachability question with the check sent ahead, once per page, then asks afresh", async () => {
    setRequestBase(service.url);
    checkReachableAhead();
    checkReachableAhead();
    await seen(service, (r) => r.path === "/health");
    service.script("GET", "/health", [{ status: 503 }]);
    expect(await reachable()).toBe(true);
    expect(await reachable()).toBe(false);
    const checks = () => service.requests().filter((r) => r.path === "/health").length;
    checkReachableAhead();
    await vi.waitFor(() => expect(checks()).toBe(2), { timeout: 5000 });
    expect(await reachable()).toBe(true);
    expect(checks()).toBe(3);
  });

  it("asks afresh when the check sent ahead came back long before the question", async () => {
    vi.resetModules();
    const api = await import("../../../src/core/api");
    api.setRequestBase(service.url);
    await api.checkReachableAhead();
    service.script("GET", "/health", [{ status: 503 }]);
    const answered = Date.now();
    const clock = vi.spyOn(Date, "now").mockReturnValue(answered + 6_000);
    try {
      expect(await api.reachable()).toBe(false);
    } finally {
      clock.mockRestore();
    }
  });

  it("checks reachability with a bare GET /health", async () => {
    setRequestBase(service.url);
    expect(await reachable()).toBe(true);
    service.script("GET", "/health", [{ status: 503 }]);
    expect(await reachable()).toBe(false);
    expect(sent(service.requests()[0]!.headers)).toEqual({});
    setRequestBase("http://127.0.0.1:9");
    expect(await reachable()).toBe(false);
  });
});

describe("outside text in addresses", () => {
  it("builds provider addresses only for the known providers", () => {
    setRequestBase(service.url);
    expect(oauthUrl("google")).toBe(`${service.url}/auth/google?chooser=1`);
    expect(() => oauthUrl("../admin" as never)).toThrow();
  });

  it.each(["..", "a/b", "x?y=1", ""])("refuses the placement id %j without a request", async (id) => {
    setRequestBase(service.url);
    await expect(acceptPlacement(ann(), id)).rejects.toThrow();
    expect(service.requests()).toEqual([]);
  });
});

describe("redeeming", () => {
  it.each([
    [
      "a six-digit code with an address",
      "123456",
      "ann@x.test",
      { email: "ann@x.test", code: "123456", chooser: true },
    ],
    ["a six-digit token without an address", "123456", undefined, { token: "123456", chooser: true }],
    [
      "a link token with an address",
      "abcdefghijklmnopqrstuvwxyz",
      "ann@x.test",
      { token: "abcdefghijklmnopqrstuvwxyz", chooser: true },
    ],
  ])("sends %s as it should", async (_case, token, email, body) => {
    setRequestBase(service.url);
    await failure(redeemSignIn(token, email));
    expect(JSON.parse(service.requests()[0]!.body)).toEqual(body);
  });
});

describe("getting-in bodies", () => {
  afterEach(() => setSignInContext());

  it("adds the language, and the attribution and join token only when the page had them", async () => {
    setRequestBase(service.url);
    await requestSignIn("ann@x.test");
    setSignInContext({ attribution: () => ({ source: "news" }), joinToken: () => "J".repeat(43) });
    await requestSignIn("ann@x.test", { challenge: "c", state: "s" });
    const [plain, marked] = service.requests().map((r) => JSON.parse(r.body));
    expect(plain).toEqual({ email: "ann@x.test", entry: true, language: "en" });
    expect(marked).toEqual({
      email: "ann@x.test",
      desktop: { challenge: "c", state: "s" },
      entry: true,
      language: "en",
      attribution: { source: "news" },
      join: "J".repeat(43),
    });
  });
});
