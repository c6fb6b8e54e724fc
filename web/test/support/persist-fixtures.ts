// A fresh persistence layer per test, wired to a fake shell, and small state records to save.
import { vi } from "vitest";
import type { Area, Item, ItemEvent, Person } from "@orvanet/shared";
import { testItem } from "@orvanet/shared/testkit";
import { initialState, type State } from "../../src/core/state";
import { FakeStorageShell } from "./fake-storage-shell";

export type PersistModule = typeof import("../../src/core/persist");
export type ScopeModule = typeof import("../../src/core/persist/workspace-storage");

export const ORIGIN = "https://api.example.test";
export const SESSION = { token: "t0ken", companyId: "c1", personId: "p1", expiresAt: "2030-01-01T00:00:00.000Z" };

export interface Harness {
  persist: PersistModule;
  scopes: ScopeModule;
  shell: FakeStorageShell;
  /** The namespace of the configured workspace. */
  namespace: string;
  events: string[];
}

/** A layer as a page load starts it, with the workspace of SESSION at ORIGIN configured unless told otherwise. */
export async function freshPersist(options: { configure?: boolean } = {}): Promise<Harness> {
  vi.resetModules();
  const bridge = await import("../../src/shell/bridge");
  const shell = new FakeStorageShell();
  bridge.setHostBridge(shell);
  const persist = await import("../../src/core/persist");
  const scopes = await import("../../src/core/persist/workspace-storage");
  const events: string[] = [];
  for (const name of [persist.STORAGE_STATUS_EVENT, persist.STORAGE_RECOVERED_EVENT, persist.STORAGE_ERROR_EVENT]) {
    window.addEventListener(name, (event) => {
      const detail = (event as CustomEvent).detail;
      events.push(detail === undefined || detail === null ? name : String(detail));
    });
  }
  const scope = scopes.workspaceScope(ORIGIN, SESSION, true);
  if (options.configure !== false) persist.configureWorkspace(scope);
  return { persist, scopes, shell, namespace: scope.namespace, events };
}

export const NOW = Date.UTC(2026, 2, 10, 12, 0, 0);
export const iso = (t: number): string => new Date(t).toISOString();
export const DAY = 86_400_000;

export function person(id: string, extra: Partial<Person> = {}): Person {
  return {
    id,
    companyId: "c1",
    name: id,
    email: `${id}@example.test`,
    role: null,
    isAdmin: false,
    deactivatedAt: null,
    ...extra,
  };
}

export function area(id: string): Area {
  return { id, companyId: "c1", name: id, aliases: [], ownerId: null, fallbackId: null, archivedAt: null };
}

export function item(id: string, extra: Partial<Item> = {}): Item {
  return testItem({
    id,
    body: `body of ${id}`,
    senderId: "p1",
    dueAt: "2026-03-12T16:00:00.000Z",
    createdAt: "2026-03-01T09:00:00.000Z",
    updatedAt: "2026-03-01T09:00:00.000Z",
    ...extra,
  });
}

export function event(id: string, itemId: string, extra: Partial<ItemEvent> = {}): ItemEvent {
  return {
    id,
    itemId,
    actorId: "p1",
    kind: "reply",
    body: "hi",
    data: {},
    createdAt: "2026-03-01T09:00:00.000Z",
    ...extra,
  };
}

/** A state record as the store holds it after start-up, with the given fields laid over. */
export function state(extra: Partial<State> = {}): State {
  return {
    ...initialState(),
    hydrated: true,
    meId: "p1",
    people: [person("p1")],
    areas: [area("a1")],
    ...extra,
  };
}

/** The record written last into the namespace, parsed. */
export function lastRecord(h: Harness): Record<string, unknown> {
  const writes = h.shell.writes(h.namespace);
  return JSON.parse(writes[writes.length - 1]!) as Record<string, unknown>;
}

/** Lets queued promise reactions run (the fake shell answers after a few microtasks). */
export async function settle(): Promise<void> {
  for (let i = 0; i < 20; i++) await Promise.resolve();
}
