import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  freshPersist,
  NOW,
  ORIGIN,
  person,
  SESSION,
  settle,
  state,
  type Harness,
} from "../../support/persist-fixtures";

let h: Harness;
let LEGACY: string;

beforeEach(async () => {
  vi.useFakeTimers({ now: NOW });
  localStorage.clear();
  h = await freshPersist();
  LEGACY = h.scopes.LEGACY_NAMESPACE;
});
afterEach(() => vi.useRealTimers());

const record = (extra: Record<string, unknown> = {}) => ({
  apiOrigin: ORIGIN,
  routingLearning: [],
  version: 1,
  cursor: 5,
  companyName: "Acme",
  seenFirstRun: true,
  meId: "p1",
  timezone: "Europe/Stockholm",
  items: [],
  events: [],
  areas: [],
  people: [person("p1")],
  pending: [],
  savedAt: "2026-03-01T00:00:00.000Z",
  ...extra,
});
const text = (extra: Record<string, unknown> = {}) => JSON.stringify(record(extra));

const UNREADABLE = "Secure saved data is unreadable. Your data has been preserved.";
const VERSION =
  "This saved work needs a different version of Orvanet. It has been preserved; use the matching app version or contact support.";
const UNVERIFIED = "Saved account migration could not be verified. Please try again.";
const QUARANTINED =
  "An older workspace backup has been kept separately because its company connection cannot be verified. It has not been uploaded. Contact support to recover it.";

describe("the workspace's own record", () => {
  it("resolves the stored object with unknown keys and writes nothing", async () => {
    h.shell.seed(h.namespace, text({ futureKey: { a: 1 } }));
    await expect(h.persist.load()).resolves.toEqual(record({ futureKey: { a: 1 } }));
    expect(h.shell.writes()).toEqual([]);
    expect(h.shell.calls.map((c) => c.args.namespace)).toEqual([h.namespace]);
  });

  it("reports a read from the backup before resolving", async () => {
    h.shell.seed(h.namespace, "damaged", { backup: text(), damaged: true });
    const loaded = h.persist.load().then(() => h.events.slice());
    expect(await loaded).toEqual(["orvanet-storage-recovered"]);
  });

  it.each<[string, string, string]>([
    ["a text that fails the shape rule", JSON.stringify({ version: 1, items: [] }), UNREADABLE],
    ["a text that is not JSON", "{", UNREADABLE],
    ["a record of another integer version", text({ version: 2 }), VERSION],
  ])("refuses %s and leaves every copy in place", async (_name, stored, message) => {
    h.shell.seed(h.namespace, stored);
    h.shell.seed(LEGACY, text());
    await expect(h.persist.load()).rejects.toThrow(message);
    expect(h.shell.writes()).toEqual([]);
    expect(h.shell.storeOf(h.namespace)).toBe(stored);
    expect(h.shell.storeOf(LEGACY)).toBe(text());
  });

  it("passes a refused read on as the shell's sentence", async () => {
    h.shell.refuseNext(
      "secure_store_read",
      "Unlock the OS credential vault to access Orvanet. Existing files were preserved.",
    );
    await expect(h.persist.load()).rejects.toBe(
      "Unlock the OS credential vault to access Orvanet. Existing files were preserved.",
    );
  });

  it("an answer of the wrong shape is not taken for an empty workspace", async () => {
    h.shell.answerNext("secure_store_read", () => ({ value: 12, recovered: false }));
    await expect(h.persist.load()).rejects.toThrow(UNREADABLE);
    expect(h.shell.calls).toHaveLength(1);
  });

  it("a record pending privacy cleanup is written twice, byte for byte, before the load resolves", async () => {
    const stored = text({ privacyCleanupPending: true });
    h.shell.seed(h.namespace, stored);
    const loaded = await h.persist.load();
    expect(h.shell.writes(h.namespace)).toEqual([stored, stored]);
    expect(h.shell.backupOf(h.namespace)).toBe(stored);
    expect(loaded?.privacyCleanupPending).toBe(false);
    expect(h.events).toEqual([]);
  });

  it("overlapping loads share one whole load", async () => {
    h.shell.seed(h.namespace, text({ privacyCleanupPending: true }));
    const [a, b] = await Promise.all([h.persist.load(), h.persist.load()]);
    expect(a).toBe(b);
    expect(h.shell.writes()).toHaveLength(2);
  });
});

describe("taking over the older shared record", () => {
  const trusted = (extra: Record<string, unknown> = {}) => text(extra);

  it("with nothing anywhere resolves null", async () => {
    await expect(h.persist.load()).resolves.toBeNull();
    expect(h.shell.calls.map((c) => [c.command, c.args.namespace])).toEqual([
      ["secure_store_read", h.namespace],
      ["secure_store_read", LEGACY],
    ]);
  });

  it("verifies the flagged copy, clears the legacy record, then retires the flagged copy", async () => {
    h.shell.seed(LEGACY, trusted());
    const loaded = await h.persist.load();
    const [flagged, first, second] = h.shell.writes(h.namespace);
    expect(JSON.parse(flagged!)).toEqual({ ...record(), legacyMigrationPending: true });
    expect(Object.keys(JSON.parse(flagged!)).at(-1)).toBe("legacyMigrationPending");
    expect(first).toBe(text());
    expect(second).toBe(first);
    expect(h.shell.calls.map((c) => c.command)).toEqual([
      "secure_store_read",
      "secure_store_read",
      "secure_store_write",
      "secure_store_read",
      "secure_store_clear",
      "secure_store_write",
      "secure_store_write",
    ]);
    expect(h.shell.folders.has(LEGACY)).toBe(false);
    expect(h.shell.backupOf(h.namespace)).toBe(text());
    expect(loaded).toEqual(record());
  });

  it("a read-back that differs fails and keeps the legacy record; the next start finishes the take-over", async () => {
    h.shell.seed(LEGACY, trusted());
    h.shell.answerNext("secure_store_read", () => ({ value: null, recovered: false }));
    h.shell.answerNext("secure_store_read", () => ({ value: trusted(), recovered: false }));
    h.shell.answerNext("secure_store_write", () => null);
    h.shell.answerNext("secure_store_read", () => ({ value: "something else", recovered: false }));
    await expect(h.persist.load()).rejects.toThrow(UNVERIFIED);
    expect(h.shell.storeOf(LEGACY)).toBe(trusted());

    // The first write did land in a real shell: a later start reads the flagged record and finishes.
    const flagged = JSON.stringify({ ...record(), legacyMigrationPending: true });
    const next = await freshPersist();
    next.shell.seed(next.namespace, flagged);
    next.shell.seed(LEGACY, trusted());
    await expect(next.persist.load()).resolves.toEqual(record());
    expect(next.shell.folders.has(LEGACY)).toBe(false);
    expect(next.shell.writes()).toEqual([text(), text()]);
  });

  it("a clear that fails keeps the legacy record; the next load finishes", async () => {
    h.shell.seed(LEGACY, trusted());
    h.shell.refuseNext("secure_store_clear", "Saved work could not be removed from this device.");
    await expect(h.persist.load()).rejects.toBe("Saved work could not be removed from this device.");
    expect(h.shell.storeOf(LEGACY)).toBe(trusted());
    await expect(h.persist.load()).resolves.toEqual(record());
    expect(h.shell.folders.has(LEGACY)).toBe(false);
  });

  it("a trusted record of another version is refused before anything is written", async () => {
    h.shell.seed(LEGACY, trusted({ version: 2 }));
    await expect(h.persist.load()).rejects.toThrow(VERSION);
    expect(h.shell.writes()).toEqual([]);
    expect(h.shell.storeOf(LEGACY)).toBe(trusted({ version: 2 }));
  });

  it.each<[string, Record<string, unknown>]>([
    ["another origin", { apiOrigin: "https://other.example.test" }],
    ["another person", { meId: "p2" }],
    ["the person listed under another company", { people: [person("p1", { companyId: "c2" })] }],
  ])("a record of %s stays where it is without a word", async (_name, extra) => {
    h.shell.seed(LEGACY, trusted(extra));
    await expect(h.persist.load()).resolves.toBeNull();
    expect(h.shell.writes()).toEqual([]);
    expect(h.persist.getLegacyRecoveryNotice()).toBeNull();
    expect(localStorage.getItem(h.scopes.LEGACY_QUARANTINE_KEY)).toBeNull();
  });

  it("an untagged record is held apart with a notice and nothing is written", async () => {
    const { apiOrigin: _none, ...untagged } = record();
    h.shell.seed(LEGACY, JSON.stringify(untagged));
    await expect(h.persist.load()).resolves.toBeNull();
    expect(h.shell.writes()).toEqual([]);
    expect(h.shell.storeOf(LEGACY)).toBe(JSON.stringify(untagged));
    expect(h.persist.getLegacyRecoveryNotice()).toBe(QUARANTINED);
    expect(localStorage.getItem(h.scopes.LEGACY_QUARANTINE_KEY)).toBe("true");
  });

  it("the sign-in page's workspace takes nothing over", async () => {
    h.persist.configureWorkspace(h.scopes.workspaceScope(ORIGIN, null, true));
    h.shell.seed(LEGACY, trusted());
    await expect(h.persist.load()).resolves.toBeNull();
    expect(h.shell.writes()).toEqual([]);
  });
});

describe("hydrateOnce", () => {
  function fakeStore() {
    let hydrated = false;
    const hydrate = vi.fn(() => void (hydrated = true));
    const markHydrated = vi.fn(() => void (hydrated = true));
    return { get: () => ({ hydrated }) as never, hydrate, markHydrated };
  }

  it("loads and hydrates a store once, however often a view remounts", async () => {
    h.shell.seed(h.namespace, text());
    const store = fakeStore();
    await Promise.all([h.persist.hydrateOnce(store), h.persist.hydrateOnce(store)]);
    await h.persist.hydrateOnce(store);
    expect(store.hydrate).toHaveBeenCalledTimes(1);
    expect(h.shell.calls).toHaveLength(1);
  });

  it("marks an empty workspace hydrated, and lets a failed load be tried again", async () => {
    const store = fakeStore();
    h.shell.refuseNext("secure_store_read", "Secure storage is busy.");
    await expect(h.persist.hydrateOnce(store)).rejects.toBe("Secure storage is busy.");
    await settle();
    await h.persist.hydrateOnce(store);
    expect(store.markHydrated).toHaveBeenCalledTimes(1);
    expect(store.hydrate).not.toHaveBeenCalled();
  });
});

describe("the read asked for ahead of the load", () => {
  const reads = () => h.shell.calls.filter((c) => c.command === "secure_store_read").length;

  it("is the load's own read: one read, and the backup's notice comes with the load, not before", async () => {
    h.shell.seed(h.namespace, "damaged", { backup: text(), damaged: true });
    h.persist.prefetchRecord();
    h.persist.prefetchRecord();
    await settle();
    expect(reads()).toBe(1);
    expect(h.events).toEqual([]);
    await expect(h.persist.load()).resolves.toEqual(record());
    expect(reads()).toBe(1);
    expect(h.events).toEqual(["orvanet-storage-recovered"]);
  });

  it("hands its refusal to the load, and a later load reads again", async () => {
    h.shell.seed(h.namespace, text());
    h.shell.refuseNext("secure_store_read", "Secure storage is busy.");
    h.persist.prefetchRecord();
    await settle();
    await expect(h.persist.load()).rejects.toBe("Secure storage is busy.");
    await expect(h.persist.load()).resolves.toEqual(record());
    expect(reads()).toBe(2);
  });

  it("is dropped by a save in between: the load reads what was saved", async () => {
    h.shell.seed(h.namespace, text());
    h.persist.prefetchRecord();
    await settle();
    await h.persist.save(state({ companyName: "Saved", meId: "p1", people: [person("p1")] }), 3);
    await expect(h.persist.load()).resolves.toMatchObject({ companyName: "Saved", cursor: 3 });
    expect(reads()).toBe(2);
  });

  it.each([
    ["the workspace the boot then opens: the load takes it", "same", ["same"]],
    ["another workspace: the load reads its own", "other", ["other", "same"]],
  ] as const)("issued before any workspace opens, for %s", async (_, ahead, read) => {
    h.shell.seed(h.namespace, text());
    const other = h.scopes.workspaceScope(ORIGIN, { ...SESSION, personId: "p2" }, true);
    const opened = h.scopes.workspaceScope(ORIGIN, SESSION, true);
    expect(opened.namespace).toBe(h.namespace);
    h.persist.prefetchWorkspace(ahead === "same" ? h.namespace : other.namespace);
    await settle();
    h.persist.configureWorkspace(opened);
    await expect(h.persist.load()).resolves.toEqual(record());
    const names = { [h.namespace]: "same", [other.namespace]: "other" };
    expect(
      h.shell.calls.filter((c) => c.command === "secure_store_read").map((c) => names[c.args.namespace as string]),
    ).toEqual(read);
  });

  it("issued ahead, never for the older shared record or a name that is no workspace", async () => {
    for (const name of [h.scopes.LEGACY_NAMESPACE, "anything", ""]) h.persist.prefetchWorkspace(name);
    await settle();
    expect(reads()).toBe(0);
  });

  it("is dropped by another workspace in between: the load reads that one", async () => {
    h.shell.seed(h.namespace, text());
    h.persist.prefetchRecord();
    await settle();
    const other = h.scopes.workspaceScope(ORIGIN, { ...SESSION, personId: "p2" }, true);
    h.persist.configureWorkspace(other);
    await expect(h.persist.load()).resolves.toBeNull();
    // Then the older shared record, as any empty workspace does.
    expect(
      h.shell.calls
        .filter((c) => c.command === "secure_store_read")
        .map((c) => c.args.namespace)
        .slice(0, 2),
    ).toEqual([h.namespace, other.namespace]);
  });
});
