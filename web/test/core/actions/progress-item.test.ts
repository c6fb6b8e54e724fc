import { afterEach, describe, expect, it } from "vitest";
import { copy } from "../../../src/copy";
import { openProgressItem } from "../../../src/core/actions";
import { setTransport, type Session } from "../../../src/core/api";
import { Store, type PendingOp, type State } from "../../../src/core/state";
import { area, event, item, memberState, person } from "../../support/fixtures";

const session: Session = { token: "tok", companyId: "c1", personId: "me", expiresAt: "2099-01-01T00:00:00Z" };

afterEach(() => setTransport());

/** The service answers each GET /items/<id> with what `answer` gives, once `release` is called when held. */
function service(answer: (path: string) => Response | Promise<Response>) {
  const paths: string[] = [];
  setTransport({
    fetch: async (input) => {
      const path = new URL(String(input)).pathname;
      paths.push(path);
      return answer(path);
    },
  });
  return paths;
}

const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });

function storeWith(extra: Partial<State> = {}): Store {
  return new Store(memberState({ connectionStatus: "online", cursor: 10, ...extra }));
}

describe("openProgressItem merges what the service answers", () => {
  it("adds an item the record lacks with its events, once, and opens it", async () => {
    const store = storeWith({ items: [] });
    const fetched = item("i9", { version: 7 });
    const events = [event("e1", "i9", { kind: "created" }), event("e2", "i9"), event("x", "other")];
    const paths = service(() => json(200, { item: fetched, events }));

    expect(await openProgressItem(store, session, "i9")).toBe(true);
    expect(await openProgressItem(store, session, "i9")).toBe(true);
    expect(paths).toEqual(["/items/i9", "/items/i9"]);
    expect(store.get().items.map((i) => i.id)).toEqual(["i9"]);
    expect(store.get().events.map((e) => e.id)).toEqual(["e1", "e2"]);
  });

  it("replaces the local copy only with a newer or equal version and never over an own change still to send", async () => {
    const pendingDone: PendingOp = {
      id: "op_1",
      itemId: "i1",
      kind: "done",
      at: "2026-03-02T09:00:00Z",
      companyId: "c1",
      personId: "me",
    };
    const cases: { what: string; local: number; fetched: number; pending: PendingOp[]; body: string }[] = [
      { what: "newer", local: 3, fetched: 4, pending: [], body: "fetched" },
      { what: "equal", local: 4, fetched: 4, pending: [], body: "fetched" },
      { what: "older", local: 5, fetched: 4, pending: [], body: "local" },
      { what: "own change waiting", local: 3, fetched: 4, pending: [pendingDone], body: "local" },
    ];
    for (const c of cases) {
      const store = storeWith({ items: [item("i1", { version: c.local, body: "local" })], pending: c.pending });
      service(() => json(200, { item: item("i1", { version: c.fetched, body: "fetched" }), events: [] }));
      expect(await openProgressItem(store, session, "i1"), c.what).toBe(true);
      expect(store.get().items.find((i) => i.id === "i1")?.body, c.what).toBe(c.body);
    }
  });
});

describe("openProgressItem when something changed meanwhile", () => {
  const changes: [string, (store: Store) => void][] = [
    ["a pull moved the cursor", (s) => s.set({ cursor: 11 })],
    ["the connection dropped", (s) => s.set({ connectionStatus: "offline" })],
    ["the person's access changed", (s) => s.set({ people: [person("me", { accessVersion: 2 }), person("sam")] })],
  ];
  it.each(changes)("resolves false and merges nothing when %s", async (_what, change) => {
    const store = storeWith({ items: [] });
    service(() => {
      change(store);
      return json(200, { item: item("i9"), events: [event("e1", "i9")] });
    });
    expect(await openProgressItem(store, session, "i9")).toBe(false);
    expect(store.get().items).toEqual([]);
    expect(store.get().events).toEqual([]);
  });

  it("resolves false when the caller gave up, and for a session of another person", async () => {
    const store = storeWith({ items: [] });
    const gaveUp = new AbortController();
    service(() => {
      gaveUp.abort();
      throw new DOMException("aborted", "AbortError");
    });
    expect(await openProgressItem(store, session, "i9", gaveUp.signal)).toBe(false);
    expect(await openProgressItem(store, { ...session, personId: "sam" }, "i9")).toBe(false);
    expect(store.get().items).toEqual([]);
  });
});

describe("openProgressItem refusals say why", () => {
  it("says offline without asking the service while the record is offline", async () => {
    const store = storeWith({ connectionStatus: "offline" });
    const paths = service(() => json(200, {}));
    await expect(openProgressItem(store, session, "i1")).rejects.toThrow(copy.progress.offline);
    expect(paths).toEqual([]);
  });

  const answers: [string, () => Response | Promise<Response>, string][] = [
    [
      "not found",
      () => json(404, { error: "That item is not available.", code: "not_found" }),
      copy.progress.notReadable,
    ],
    ["refused", () => json(403, { error: "No." }), copy.progress.notReadable],
    ["the service's own failure text", () => json(503, { error: "Down for maintenance." }), "Down for maintenance."],
    ["no answer at all", () => Promise.reject(new TypeError("Failed to fetch")), copy.progress.offline],
    ["an answer for another item", () => json(200, { item: item("i2"), events: [] }), copy.err.generic],
  ];
  it.each(answers)("%s", async (_what, answer, message) => {
    const store = storeWith({ items: [] });
    service(answer);
    await expect(openProgressItem(store, session, "i9")).rejects.toThrow(message);
    expect(store.get().items).toEqual([]);
  });

  it("refuses an item the record's own access rules hide, and an id that is no id", async () => {
    // A collaborator who may see billing only: an item of another subject stays hidden.
    const store = storeWith({
      items: [],
      people: [person("me", { membershipKind: "collaborator", subjectAccessIds: ["billing"] }), person("sam")],
      areas: [area("billing", { ownerIds: ["me"], ownerId: "me" }), area("hr")],
    });
    const paths = service(() =>
      json(200, { item: item("i9", { areaId: "hr", ownerId: "sam", senderId: "sam" }), events: [] }),
    );
    await expect(openProgressItem(store, session, "i9")).rejects.toThrow(copy.progress.notReadable);
    await expect(openProgressItem(store, session, "../sync")).rejects.toThrow(copy.progress.notReadable);
    expect(paths).toEqual(["/items/i9"]);
  });
});
