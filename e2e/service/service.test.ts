import { afterEach, describe, expect, it } from "vitest";
import { request } from "node:http";
import WebSocket from "ws";
import { startService, type ServiceHandle } from "./server";
import { areaId, caller, clientId, personId, token, withTeam, TEAM } from "./testkit";

let running: ServiceHandle[] = [];
afterEach(async () => {
  await Promise.all(running.map((s) => s.close()));
  running = [];
});

async function team() {
  const t = await withTeam();
  running.push(t.service);
  return t;
}

function create(body: string, extra: Record<string, unknown> = {}) {
  return { id: clientId("i"), body, urgent: false, clarifyingAreaId: null, ...extra };
}

function op(itemId: string, kind: string, payload: Record<string, unknown> = {}, id = clientId("op")) {
  return { id, itemId, kind, payload, clientAt: new Date().toISOString() };
}

describe("one global cursor", () => {
  it("gives every change the next cursor value and pulls only what changed after a cursor", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const first = await call("POST", "/items", bo, create("The laptop screen flickers"));
    const second = await call("POST", "/items", bo, create("Please pay the invoice from Norrland"));
    expect(second.body.item.version).toBeGreaterThan(first.body.item.version);

    const diff = await call("GET", `/sync?since=${first.body.item.version}`, bo);
    expect(diff.body.snapshot).toBe(false);
    expect(diff.body.items.map((i: { id: string }) => i.id)).toEqual([second.body.item.id]);
    expect(diff.body.cursor).toBe(second.body.item.version);
    expect(diff.body.map).toBeNull();

    const reply = await call("POST", "/ops", bo, { ops: [op(first.body.item.id, "reply", { body: "Still broken" })] });
    expect(reply.body.results[0].item.version).toBe(reply.body.cursor);
    expect(reply.body.cursor).toBe(second.body.item.version + 1);
  });

  it("answers a snapshot for -1 and for a cursor it never gave out", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    await call("POST", "/items", bo, create("Printer is out of toner"));
    for (const since of [-1, 10_000]) {
      const answer = await call("GET", `/sync?since=${since}`, bo);
      expect(answer.body.snapshot).toBe(true);
      expect(answer.body.items).toHaveLength(1);
      expect(answer.body.map.areas).toHaveLength(3);
    }
  });

  it("sends the map again after a subject changes", async () => {
    const { team: t, call } = await team();
    const ada = token(t, "ada@acme.test");
    const before = (await call("GET", "/sync?since=-1", ada)).body.cursor;
    await call("POST", "/areas/rename", ada, { areaId: areaId(t, "Finance"), name: "Money" });
    const diff = await call("GET", `/sync?since=${before}`, ada);
    expect(diff.body.map.areas.map((a: { name: string }) => a.name)).toContain("Money");
  });
});

describe("duplicates", () => {
  it("applies an operation id once and answers a repeat as a duplicate", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const item = (await call("POST", "/items", bo, create("Laptop battery dies fast"))).body.item;
    const reply = op(item.id, "reply", { body: "Any news?" });
    const first = await call("POST", "/ops", bo, { ops: [reply] });
    const again = await call("POST", "/ops", bo, { ops: [reply] });
    expect(first.body.results[0].status).toBe("applied");
    expect(again.body.results[0].status).toBe("duplicate");
    const events = (await call("GET", "/sync?since=-1", bo)).body.events.filter(
      (e: { kind: string }) => e.kind === "reply",
    );
    expect(events).toHaveLength(1);
    expect(events[0].data.operationId).toBe(reply.id);
  });

  it("judges a refused operation again when it is sent again", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const cy = token(t, "cy@acme.test");
    const item = (await call("POST", "/items", bo, create("Printer jams"))).body.item;
    const done = op(item.id, "done", { outcome: "Fixed" });
    expect(
      (
        await call("POST", "/ops", bo, {
          ops: [op(item.id, "snooze", { until: "2000-01-01T00:00:00.000Z", reason: "x" })],
        })
      ).body.results[0].status,
    ).toBe("refused");
    expect((await call("POST", "/ops", cy, { ops: [done] })).body.results[0].status).toBe("applied");
  });

  it("answers a repeated create id with the same answer and one item; another sender's is refused", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const body = create("Reset my password please");
    const first = await call("POST", "/items", bo, body);
    const again = await call("POST", "/items", bo, body);
    expect(again.body).toEqual(first.body);
    const other = await call("POST", "/items", token(t, "cy@acme.test"), body);
    expect(other.status).toBe(409);
    expect(other.body.code).toBe("id_taken");
    expect((await call("GET", "/sync?since=-1", bo)).body.items).toHaveLength(1);
  });

  it("takes an expected version that no longer matches as superseded", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const cy = token(t, "cy@acme.test");
    const item = (await call("POST", "/items", bo, create("Laptop keyboard sticks"))).body.item;
    await call("POST", "/ops", bo, { ops: [op(item.id, "reply", { body: "Photo attached" })] });
    const stale = await call("POST", "/ops", cy, {
      ops: [op(item.id, "transfer_owner", { toOwnerId: personId(t, "bo@acme.test"), expectedVersion: item.version })],
    });
    expect(stale.body.results[0].status).toBe("superseded");
    expect(stale.body.results[0].item.version).toBeGreaterThan(item.version);
  });
});

describe("routing", () => {
  it.each([
    ["My laptop screen flickers", "IT support", "Cy Desk"],
    ["Please pay the invoice from Kalmar", "Finance", "Bo Books"],
    ["Where do we keep the spare umbrellas", "General", "Ada Admin"],
  ])("routes %j to %s", async (text, subject, owner) => {
    const { team: t, call } = await team();
    const answer = await call("POST", "/items", token(t, "ada@acme.test"), create(text));
    expect(answer.body).toMatchObject({ kind: "routed", areaName: subject, ownerName: owner });
    expect(answer.body.item).toMatchObject({ state: "open", areaId: areaId(t, subject) });
  });

  it("routes the same text the same way every time", async () => {
    const { team: t, call } = await team();
    const ada = token(t, "ada@acme.test");
    const areas = new Set<string>();
    for (let i = 0; i < 3; i++)
      areas.add((await call("POST", "/items", ada, create("printer toner is empty"))).body.item.areaId);
    expect(areas.size).toBe(1);
  });

  it("puts work into the subject the sender chose", async () => {
    const { team: t, call } = await team();
    const answer = await call(
      "POST",
      "/items",
      token(t, "ada@acme.test"),
      create("My laptop screen flickers", { clarifyingAreaId: areaId(t, "Finance") }),
    );
    expect(answer.body.areaName).toBe("Finance");
  });

  it("asks the sender when two subjects match alike, and keeps nothing", async () => {
    const service = await startService();
    running.push(service);
    const seeded = service.seed({
      people: [{ name: "Ann", email: "ann@x.test" }],
      areas: [
        { name: "Printers north", aliases: ["printer"], owners: ["ann@x.test"] },
        { name: "Printers south", aliases: ["printer"], owners: ["ann@x.test"] },
      ],
    });
    const call = caller(service);
    const ann = seeded.people[0]!.token;
    const answer = await call("POST", "/items", ann, create("The printer is broken"));
    expect(answer.body.kind).toBe("clarify");
    expect(answer.body.options.map((o: { label: string }) => o.label).sort()).toEqual([
      "Printers north",
      "Printers south",
    ]);
    expect((await call("GET", "/sync?since=-1", ann)).body.items).toEqual([]);
  });

  it("holds work that matches nothing when there is no catch-all, and private work without a chosen subject", async () => {
    const service = await startService();
    running.push(service);
    const seeded = service.seed({
      people: [{ name: "Ann", email: "ann@x.test" }],
      areas: [{ name: "Finance", aliases: ["invoice"], owners: ["ann@x.test"] }],
    });
    const call = caller(service);
    const ann = seeded.people[0]!.token;
    const unmatched = await call("POST", "/items", ann, create("Where are the umbrellas"));
    const secret = await call("POST", "/items", ann, create("Pay the invoice", { visibility: "private" }));
    for (const answer of [unmatched, secret]) {
      expect(answer.body.kind).toBe("held");
      expect(answer.body.item).toMatchObject({ state: "needs_routing", ownerId: null, areaId: null });
    }
  });
});

describe("membership and admin rights", () => {
  it("shows a collaborator only the subjects and work they were granted", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const finance = (await call("POST", "/items", bo, create("Pay the invoice"))).body.item;
    const it = (await call("POST", "/items", bo, create("Laptop fan is loud"))).body.item;
    const col = token(t, "col@acme.test");
    const pull = await call("GET", "/sync?since=-1", col);
    expect(pull.body.readableItemIds).toEqual([it.id]);
    expect(pull.body.map.areas.map((a: { name: string }) => a.name)).toEqual(["IT support"]);
    const refused = await call("POST", "/ops", col, { ops: [op(finance.id, "reply", { body: "hi" })] });
    expect(refused.body.results[0]).toMatchObject({
      status: "refused",
      reason: "You no longer have access to this item.",
    });
    expect(refused.body.results[0].item).toBeUndefined();
  });

  it.each([
    [
      "a member changes who is an admin",
      "bo@acme.test",
      "/people/admin",
      (t: any) => ({ personId: personId(t, "cy@acme.test"), isAdmin: true }),
      403,
      "admins_only",
    ],
    [
      "the last admin steps down",
      "ada@acme.test",
      "/people/admin",
      (t: any) => ({ personId: personId(t, "ada@acme.test"), isAdmin: false }),
      409,
      "last_admin",
    ],
    [
      "someone who owns nothing renames a subject",
      "cy@acme.test",
      "/areas/rename",
      (t: any) => ({ areaId: areaId(t, "Finance"), name: "Cash" }),
      403,
      "forbidden",
    ],
    [
      "an owner change meets changed owners",
      "bo@acme.test",
      "/areas/owner",
      (t: any) => ({
        areaId: areaId(t, "Finance"),
        ownerIds: [personId(t, "cy@acme.test")],
        expectedOwnerIds: [personId(t, "ada@acme.test")],
      }),
      409,
      "owners_changed",
    ],
    [
      "a collaborator invites people",
      "col@acme.test",
      "/people",
      () => ({ people: [{ name: null, email: "new@acme.test" }] }),
      403,
      "members_only",
    ],
    [
      "an access change meets a stale version",
      "ada@acme.test",
      "/people/access",
      (t: any) => ({
        personId: personId(t, "col@acme.test"),
        membershipKind: "member",
        subjectAccessIds: [],
        expectedVersion: 7,
      }),
      409,
      "access_changed",
    ],
  ])("refuses when %s", async (_case, email, path, body, status, code) => {
    const { team: t, call } = await team();
    const answer = await call("POST", path, token(t, email), body(t));
    expect(answer.status).toBe(status);
    expect(answer.body.code).toBe(code);
  });

  it("refuses a signed-out token and a token of a removed person", async () => {
    const { team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    await call("POST", "/auth/signout", bo);
    expect((await call("GET", "/sync?since=-1", bo)).status).toBe(401);
    const cy = token(t, "cy@acme.test");
    await call("POST", "/people/deactivate", token(t, "ada@acme.test"), { personId: personId(t, "cy@acme.test") });
    expect((await call("GET", "/map", cy)).status).toBe(401);
  });
});

describe("getting in", () => {
  it("signs in with the code of one e-mail, once", async () => {
    const { service, team: t, call } = await team();
    await call("POST", "/auth/link", undefined, { email: "Bo@Acme.test", entry: true, language: "en" });
    const code = service.state.codes.get("bo@acme.test")!.code;
    const wrong = await call("POST", "/auth/redeem", undefined, {
      email: "bo@acme.test",
      code: code === "000000" ? "111111" : "000000",
    });
    expect(wrong).toMatchObject({ status: 401, body: { code: "invalid_code" } });
    const session = await call("POST", "/auth/redeem", undefined, { email: "bo@acme.test", code, chooser: true });
    expect(session.body).toMatchObject({ companyId: t.companyId, personId: personId(t, "bo@acme.test") });
    expect((await call("GET", "/auth/session", session.body.token)).body.personId).toBe(session.body.personId);
    expect((await call("POST", "/auth/redeem", undefined, { email: "bo@acme.test", code })).status).toBe(401);
  });

  it("asks which company for a person in two, and mints the others on request", async () => {
    const { service, team: t, call } = await team();
    const second = service.seed({ company: { name: "Beta" }, people: [{ name: "Bo", email: "bo@acme.test" }] });
    await call("POST", "/auth/link", undefined, { email: "bo@acme.test" });
    const { linkToken } = service.state.codes.get("bo@acme.test")!;
    const choice = await call("POST", "/auth/redeem", undefined, { token: linkToken, chooser: true });
    expect(choice.body.choose.map((c: { name: string }) => c.name).sort()).toEqual(["Acme", "Beta"]);
    const chosen = await call("POST", "/auth/choose", undefined, {
      ticket: choice.body.ticket,
      companyId: second.companyId,
      others: true,
    });
    expect(chosen.body.companyId).toBe(second.companyId);
    expect(chosen.body.others).toEqual([expect.objectContaining({ companyId: t.companyId, name: "Acme" })]);
    expect(
      (await call("POST", "/auth/choose", undefined, { ticket: choice.body.ticket, companyId: t.companyId })).status,
    ).toBe(401);
  });

  it("lets a new address create a company only after its entry is verified", async () => {
    const { service, call } = await team();
    const input = {
      name: "Gamma",
      timezone: "Europe/Stockholm",
      industry: null,
      batchWindows: ["09:00"],
      owner: { name: "Gia", email: "gia@gamma.test" },
      areas: [{ name: "Sales", ownerName: "Gia", fallbackName: null }],
      invites: [{ name: "Hal", email: "hal@gamma.test" }],
    };
    expect((await call("POST", "/companies", undefined, input)).body.code).toBe("verification_required");
    await call("POST", "/auth/link", undefined, { email: "gia@gamma.test" });
    const { code } = service.state.codes.get("gia@gamma.test")!;
    const entry = await call("POST", "/auth/redeem", undefined, { email: "gia@gamma.test", code, chooser: true });
    expect(entry.body).toMatchObject({ entry: true, email: "gia@gamma.test", choose: [] });
    const proof = await call("POST", "/auth/entry/create", undefined, { ticket: entry.body.ticket });
    const created = await call("POST", "/companies", undefined, {
      ...input,
      ownerVerificationToken: proof.body.ownerVerificationToken,
    });
    expect(created.body).toMatchObject({ areaCount: 1, invitesSent: 1 });
    const map = await call("GET", "/map", created.body.sessionToken);
    expect(map.body.settings.name).toBe("Gamma");
  });

  it("stands in for a provider: a page, then a return to the client with a ticket or a provider token", async () => {
    const service = await startService({ appOrigin: "http://app.test" });
    running.push(service);
    const t = service.seed(TEAM);
    const page = async (path: string) => {
      const res = await fetch(service.url + path);
      return { status: res.status, text: await res.text() };
    };
    expect((await page("/auth/google?chooser=1")).text).toContain('<form method="get" action="/auth/google">');
    expect((await page("/auth/github?chooser=1")).status).toBe(404);
    expect((await page("/auth/google?chooser=1&email=nobody%40acme.test")).text).toContain(
      "No company uses this address.",
    );

    const chosen = (await page("/auth/microsoft?chooser=1&email=bo%40acme.test")).text;
    const ticket = /http:\/\/app\.test\/signin#ticket=([A-Za-z0-9_-]{43})"/.exec(chosen)?.[1];
    expect(ticket).toBeDefined();
    const call = caller(service);
    const choice = await call("POST", "/auth/choose", undefined, { ticket });
    expect(choice.body.choose).toEqual([{ companyId: t.companyId, name: "Acme" }]);

    const plain = (await page("/auth/google?email=bo%40acme.test")).text;
    const token = /signin#token=([A-Za-z0-9_-]+)&amp;flow=oauth"/.exec(plain)?.[1];
    expect((await call("GET", "/auth/session", token)).body.personId).toBe(personId(t, "bo@acme.test"));
  });

  it("records funnel steps and refuses one without a step", async () => {
    const { service, call } = await team();
    expect(
      (await call("POST", "/funnel", undefined, { step: "onboarding_step", detail: { step: "first_request" } })).status,
    ).toBe(204);
    expect((await call("POST", "/funnel", undefined, { detail: {} })).status).toBe(422);
    expect(service.state.funnel).toEqual([
      { step: "onboarding_step", detail: { step: "first_request" }, at: expect.any(String) },
    ]);
  });

  it("issues tokens short enough that five sign-ins with long names fit one vault value", async () => {
    const { service } = await team();
    const entries = Array.from({ length: 5 }, (_, i) => {
      const s = service.state.mintSession(`c_${"A".repeat(26)}`, `p_${"B".repeat(26)}`);
      return {
        token: s.token,
        companyId: s.companyId,
        personId: s.personId,
        expiresAt: s.expiresAt,
        companyName: `${i}`.padEnd(60, "x"),
      };
    });
    expect(new TextEncoder().encode(JSON.stringify(entries)).length).toBeLessThanOrEqual(2048);
  });
});

describe("control API", () => {
  it("answers scripted statuses in order, then the real answer, and logs every request in order", async () => {
    const { service, team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    service.script("GET", "/sync", [{ status: 429 }, { status: 500, body: "<html>down</html>" }]);
    expect((await call("GET", "/sync?since=-1", bo)).status).toBe(429);
    const html = await fetch(`${service.url}/sync?since=-1`, { headers: { authorization: `Bearer ${bo}` } });
    expect([html.status, await html.text()]).toEqual([500, "<html>down</html>"]);
    expect((await call("GET", "/sync?since=-1", bo)).status).toBe(200);
    const log = service.requests().filter((r) => r.path === "/sync");
    expect(log.map((r) => r.seq)).toEqual([...log.map((r) => r.seq)].sort((a, b) => a - b));
    expect(log.map((r) => r.scripted !== undefined)).toEqual([true, true, false]);
  });

  it("can hang an endpoint until the caller gives up", async () => {
    const { service, team: t } = await team();
    service.script("GET", "/map", [{ hang: true }]);
    const gaveUp = fetch(`${service.url}/map`, {
      headers: { authorization: `Bearer ${token(t, "bo@acme.test")}` },
      signal: AbortSignal.timeout(300),
    });
    await expect(gaveUp).rejects.toThrow();
  });

  it("ends a hung answer when the scripts are cleared", async () => {
    const { service, team: t } = await team();
    service.script("GET", "/map", [{ hang: true }]);
    const hung = fetch(`${service.url}/map`, { headers: { authorization: `Bearer ${token(t, "bo@acme.test")}` } });
    await expect.poll(() => service.requests().some((r) => r.path === "/map")).toBe(true);
    await fetch(`${service.url}/__control/script`, { method: "DELETE" });
    await expect(hung).rejects.toThrow();
  });

  it("drops the connection after a change took effect; the repeat is a duplicate", async () => {
    const { service, team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const item = (await call("POST", "/items", bo, create("Laptop charger lost"))).body.item;
    service.script("POST", "/ops", [{ dropAfterCommit: true }]);
    const reply = op(item.id, "reply", { body: "Found it" });
    await expect(call("POST", "/ops", bo, { ops: [reply] })).rejects.toThrow();
    const again = await call("POST", "/ops", bo, { ops: [reply] });
    expect(again.body.results[0].status).toBe("duplicate");
  });

  it("goes away refusing connections and ending live sockets, and comes back on its port with its state", async () => {
    const { service, team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const socket = new WebSocket(service.url.replace("http", "ws") + "/live", [`orvanet.token.${bo}`]);
    await new Promise((resolve) => socket.once("open", resolve));
    const ended = new Promise((resolve) => socket.once("close", resolve));
    await service.outage("refuse");
    await ended;
    await expect(fetch(`${service.url}/health`)).rejects.toThrow();
    await service.outage(null);
    expect((await call("GET", "/sync?since=-1", bo)).status).toBe(200);
  });

  it("hangs every request while away, and answers them in order once back", async () => {
    const { service, team: t } = await team();
    const bo = token(t, "bo@acme.test");
    await service.outage("hang");
    let answered = false;
    const held = fetch(`${service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo}` },
      body: JSON.stringify(create("The printer is out of toner")),
    }).then((res) => {
      answered = true;
      return res;
    });
    await new Promise((r) => setTimeout(r, 300));
    expect(answered).toBe(false);
    expect(service.state.items.size).toBe(0);
    await service.outage(null);
    expect((await held).status).toBe(200);
    expect(service.state.items.size).toBe(1);
  });

  it("drops its live sockets and then hangs, as when the network between goes dead, and answers once back", async () => {
    const { service, team: t } = await team();
    const bo = token(t, "bo@acme.test");
    const socket = new WebSocket(service.url.replace("http", "ws") + "/live", [`orvanet.token.${bo}`]);
    await new Promise((resolve) => socket.once("open", resolve));
    const ended = new Promise((resolve) => socket.once("close", resolve));
    await service.outage("drop");
    await ended;
    let answered = false;
    const held = fetch(`${service.url}/health`).then((res) => {
      answered = true;
      return res;
    });
    await new Promise((r) => setTimeout(r, 300));
    expect(answered).toBe(false);
    await service.outage(null);
    expect((await held).status).toBe(200);
  });

  it("answers a ping on the live socket while it serves, and fails everything while it fails", async () => {
    const { service, team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const socket = new WebSocket(service.url.replace("http", "ws") + "/live", [`orvanet.token.${bo}`]);
    await new Promise((resolve) => socket.once("open", resolve));
    const frames: string[] = [];
    socket.on("message", (data) => frames.push(String(data)));
    const ping = async () => {
      const before = frames.length;
      socket.send(JSON.stringify({ type: "ping" }));
      await new Promise((r) => setTimeout(r, 200));
      return frames.slice(before);
    };
    expect(await ping()).toEqual([JSON.stringify({ type: "pong" })]);
    await service.outage("fail");
    expect(await ping()).toEqual([]);
    expect((await fetch(`${service.url}/health`)).status).toBe(500);
    await expect(call("GET", "/sync?since=-1", bo)).resolves.toMatchObject({ status: 500 });
    const refused = new WebSocket(service.url.replace("http", "ws") + "/live", [`orvanet.token.${bo}`]);
    const handshake = await new Promise<number>((resolve) =>
      refused.once("unexpected-response", (_q, res) => resolve(res.statusCode ?? 0)),
    );
    expect(handshake).toBe(500);
    await service.outage(null);
    expect(await ping()).toEqual([JSON.stringify({ type: "pong" })]);
    socket.close();
  });

  it.each([
    ["drips its body a byte a second", { drip: true as const }, undefined],
    ["declares more than it will ever send", { oversized: 100 * 1024 * 1024 }, String(100 * 1024 * 1024)],
  ])("answers a scripted pull that %s", async (_name, answer, length) => {
    const { service, team: t } = await team();
    const bo = token(t, "bo@acme.test");
    service.script("GET", "/sync", [answer]);
    const res = await fetch(`${service.url}/sync?since=-1`, { headers: { authorization: `Bearer ${bo}` } });
    expect(res.status).toBe(200);
    expect(res.headers.get("content-length") ?? undefined).toBe(length);
    const reader = res.body!.getReader();
    const first = await reader.read();
    expect(first.done).toBe(false);
    await reader.cancel();
  });

  it("hides items from one person's pulls until shown again", async () => {
    const { service, team: t, call } = await team();
    const bo = token(t, "bo@acme.test");
    const item = (await call("POST", "/items", bo, create("Please pay the invoice from Fjord"))).body.item;
    service.hide(personId(t, "bo@acme.test"), [item.id]);
    const hidden = (await call("GET", "/sync?since=-1", bo)).body;
    expect(hidden.items).toEqual([]);
    expect(hidden.readableItemIds).not.toContain(item.id);
    expect((await call("GET", "/sync?since=-1", token(t, "ada@acme.test"))).body.readableItemIds).toContain(item.id);
    service.hide(personId(t, "bo@acme.test"), []);
    expect((await call("GET", "/sync?since=-1", bo)).body.items.map((i: { id: string }) => i.id)).toEqual([item.id]);
  });

  it("scripts the sign-in providers and an administrator's AI budget", async () => {
    const { service, team: t, call } = await team();
    const control = (path: string, body: unknown) =>
      fetch(service.url + path, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify(body),
      });
    expect((await call("GET", "/auth/providers")).body).toEqual({ setupEmail: true, magicLink: true, oauth: [] });
    await control("/__control/providers", { magicLink: false, oauth: ["google"] });
    expect((await call("GET", "/auth/providers")).body).toEqual({
      setupEmail: true,
      magicLink: false,
      oauth: ["google"],
    });

    const ada = token(t, "ada@acme.test");
    expect((await call("GET", "/ai-budget", ada)).body).toEqual({ matching: { paused: false, reason: null } });
    await control("/__control/ai-budget", { companyId: t.companyId, paused: true, reason: "day" });
    expect((await call("GET", "/ai-budget", ada)).body).toEqual({ matching: { paused: true, reason: "day" } });
    expect((await call("GET", "/ai-budget", token(t, "bo@acme.test"))).status).toBe(403);
    expect((await call("GET", "/ai-budget")).status).toBe(401);
  });

  it("works over HTTP for tests in other processes", async () => {
    const service = await startService();
    running.push(service);
    const call = caller(service);
    const seeded = (await call("POST", "/__control/seed", undefined, TEAM)).body;
    await call("POST", "/__control/script", undefined, { method: "GET", path: "/badge", answers: [{ status: 408 }] });
    const bo = seeded.people[1].token;
    expect((await call("GET", "/badge", bo)).status).toBe(408);
    expect((await call("GET", "/badge", bo)).body).toEqual({ count: 0 });
    const log = (await call("GET", "/__control/log")).body.requests;
    expect(log.map((r: { path: string }) => r.path)).toEqual(["/badge", "/badge"]);
  });
});

describe("the control API", () => {
  it("answers only JSON from the loopback address and no foreign page", async () => {
    const service = await startService();
    running.push(service);
    const port = new URL(service.url).port;
    const seed = JSON.stringify(TEAM);
    const refusals: Array<[string, RequestInit & { headers: Record<string, string> }, number]> = [
      ["a simple cross-site form post", { method: "POST", headers: { "content-type": "text/plain" }, body: seed }, 415],
      ["a body without a type", { method: "POST", headers: {}, body: seed }, 415],
      [
        "a url-encoded form",
        { method: "POST", headers: { "content-type": "application/x-www-form-urlencoded" }, body: "a=1" },
        415,
      ],
      [
        "JSON from a foreign page",
        { method: "POST", headers: { "content-type": "application/json", origin: "https://evil.example" }, body: seed },
        403,
      ],
      [
        "a null origin",
        { method: "POST", headers: { "content-type": "application/json", origin: "null" }, body: seed },
        403,
      ],
    ];
    for (const [what, init, status] of refusals) {
      const res = await fetch(`${service.url}/__control/seed`, init);
      expect(res.status, what).toBe(status);
    }
    // A rebound name reaches the loopback address with a foreign Host; a raw request shows it.
    const rebound = await new Promise<number>((resolve, reject) => {
      const req = request(
        {
          host: "127.0.0.1",
          port,
          path: "/__control/code?email=ada@acme.test",
          headers: { host: `evil.example:${port}` },
        },
        (res) => {
          res.resume();
          resolve(res.statusCode ?? 0);
        },
      );
      req.on("error", reject);
      req.end();
    });
    expect(rebound).toBe(403);
    expect((await fetch(`${service.url}/__control/log`, { headers: { origin: "https://evil.example" } })).status).toBe(
      403,
    );
    expect((await (await fetch(`${service.url}/__control/log`)).json()).requests).toEqual([]);

    // Nothing above changed the service: a test's JSON call still seeds the first company.
    const seeded = await caller(service)("POST", "/__control/seed", undefined, TEAM);
    expect(seeded.status).toBe(200);
    expect(seeded.body.people).toHaveLength(TEAM.people.length);
  });
});

describe("/live", () => {
  function connect(url: string, protocols: string[]): Promise<{ ws: WebSocket; frames: any[] }> {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(url.replace(/^http/, "ws") + "/live", protocols);
      const frames: any[] = [];
      ws.on("message", (data) => frames.push(JSON.parse(String(data))));
      ws.once("open", () => resolve({ ws, frames }));
      ws.once("error", reject);
    });
  }

  async function until(check: () => boolean): Promise<void> {
    for (let i = 0; i < 200 && !check(); i++) await new Promise((r) => setTimeout(r, 10));
  }

  it("echoes the token subprotocol, carries pushed frames and item changes", async () => {
    const { service, team: t, call } = await team();
    const cy = token(t, "cy@acme.test");
    const { ws, frames } = await connect(service.url, [`orvanet.token.${cy}`]);
    expect(ws.protocol).toBe(`orvanet.token.${cy}`);
    expect(service.push({ type: "talk", talkId: "tk_1" }, { token: cy })).toBe(1);
    const created = await call("POST", "/items", token(t, "bo@acme.test"), create("Laptop will not charge"));
    await until(() => frames.length >= 2);
    expect(frames[0]).toEqual({ type: "talk", talkId: "tk_1" });
    expect(frames[1]).toMatchObject({
      type: "events",
      prevCursor: created.body.item.version - 1,
      cursor: created.body.item.version,
    });
    expect(frames[1].items[0].id).toBe(created.body.item.id);
    ws.close();
  });

  it("refuses a socket without a valid token", async () => {
    const { service } = await team();
    await expect(connect(service.url, ["orvanet.token.nope"])).rejects.toThrow();
    await expect(connect(service.url, [])).rejects.toThrow();
  });
});

describe("CORS", () => {
  it.each([
    ["orvanet-app://localhost", 204],
    ["http://localhost:5173", 204],
    ["http://127.0.0.1:5173", 204],
    ["http://localhost:4173", 204],
    ["https://evil.example", 403],
  ])("answers a preflight from %s with %i", async (origin, status) => {
    const { service } = await team();
    const res = await fetch(`${service.url}/ops`, {
      method: "OPTIONS",
      headers: {
        origin,
        "access-control-request-method": "POST",
        "access-control-request-headers": "authorization, x-orvanet-client",
      },
    });
    expect(res.status).toBe(status);
    expect(res.headers.get("access-control-allow-origin")).toBe(status === 204 ? origin : null);
    if (status === 204) expect(res.headers.get("access-control-allow-headers")).toContain("x-orvanet-client");
  });
});

describe("news and pictures", () => {
  it("tells the sender of replies, of work someone else completed and of work that changed hands", async () => {
    const { team: t, call } = await team();
    const ada = token(t, "ada@acme.test");
    const invoice = (await call("POST", "/items", ada, create("Please pay the invoice from Kalmar"))).body.item.id;
    const laptop = (await call("POST", "/items", ada, create("My laptop screen flickers"))).body.item.id;
    await call("POST", "/ops", token(t, "bo@acme.test"), {
      ops: [op(invoice, "reply", { body: "On it" }), op(invoice, "done", { outcome: "Paid" })],
    });
    await call("POST", "/ops", token(t, "cy@acme.test"), {
      ops: [op(laptop, "reassign", { areaId: areaId(t, "Finance") })],
    });
    await call("POST", "/ops", ada, { ops: [op(laptop, "reply", { body: "Thanks" })] });
    const notices = (await call("GET", "/sync?since=-1", ada)).body.notifications as {
      itemId: string;
      kind: string;
      id: string;
    }[];
    expect(notices.map((n) => [n.itemId, n.kind])).toEqual([
      [invoice, "reply"],
      [invoice, "orvanet"],
      [laptop, "handed"],
    ]);
    expect(new Set(notices.map((n) => n.id)).size).toBe(3);
  });

  it("serves a person's picture to their company with its type, and nothing to anyone else", async () => {
    const { service, team: t, call } = await team();
    const cy = personId(t, "cy@acme.test");
    const png = Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]);
    const put = await fetch(`${service.url}/profile-image`, {
      method: "PUT",
      headers: { authorization: `Bearer ${token(t, "cy@acme.test")}`, "content-type": "image/png" },
      body: png,
    });
    expect(put.status).toBe(200);
    const got = await fetch(`${service.url}/people/${cy}/profile-image`, {
      headers: { authorization: `Bearer ${token(t, "bo@acme.test")}` },
    });
    expect(got.headers.get("content-type")).toBe("image/png");
    expect(Buffer.from(await got.arrayBuffer())).toEqual(png);

    const other = service.seed({
      company: { name: "Else" },
      people: [{ name: "Eve", email: "eve@else.test" }],
      areas: [],
    });
    for (const [who, path] of [
      [other.people[0]!.token, `/people/${cy}/profile-image`],
      [token(t, "bo@acme.test"), `/people/${personId(t, "ada@acme.test")}/profile-image`],
      [undefined, `/people/${cy}/profile-image`],
    ] as const) {
      expect((await call("GET", path, who)).status).toBeGreaterThanOrEqual(401);
    }
  });
});
