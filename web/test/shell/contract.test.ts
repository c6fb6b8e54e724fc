// The storage fake answers the boundary's commands as the shell does (the table in support/shell-contract.ts, which
// the browser's test bridge and the shell itself answer too), so tests built on it speak to the page's real callers
// the way the shell does.
import { describe, expect, it } from "vitest";
import { COMMAND_NAMES } from "../../src/shell/commands";
import { FakeStorageShell, type StorageCommand } from "../support/fake-storage-shell";
import { PAGE_EVENTS, runCase, sendPageEvents, STORAGE_CONTRACT } from "../support/shell-contract";

const STORAGE: StorageCommand[] = [
  "secure_store_read",
  "secure_store_write",
  "secure_store_clear",
  "secure_session_read",
  "secure_session_write",
  "secure_session_delete",
];

describe("the shell contract, against the storage fake", () => {
  it("names every storage command the fake answers, and the table calls each of them", () => {
    expect(COMMAND_NAMES.filter((name) => name.startsWith("secure_"))).toEqual(STORAGE);
    const called = new Set(STORAGE_CONTRACT.flatMap((c) => c.steps((name) => name).map((step) => step.command)));
    expect(STORAGE.filter((name) => !called.has(name))).toEqual([]);
  });

  it.each(STORAGE_CONTRACT.map((c) => [c.name, c] as const))("%s", async (_, c) => {
    const { got, want } = await runCase(new FakeStorageShell(), c, "contract-");
    expect(got).toEqual(want);
  });

  it("takes every event the page sends, and keeps them in order", async () => {
    expect(PAGE_EVENTS).toEqual(["first-render", "ready", "quit-ready"]);
    const fake = new FakeStorageShell();
    const { got, want } = await sendPageEvents((event) => fake.emit(event));
    expect(got).toEqual(want);
    expect(fake.emitted.map((e) => e.event)).toEqual(PAGE_EVENTS);
  });
});
