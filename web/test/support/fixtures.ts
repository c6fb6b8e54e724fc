// Small records for store and scope tests.
import type { ActionContext, Area, Item, ItemEvent, Person } from "@orvanet/shared";
import { testItem } from "@orvanet/shared/testkit";
import { initialState, type State } from "../../src/core/state";

export const T0 = Date.UTC(2026, 2, 2, 9, 0, 0); // a Monday
export const iso = (ms: number) => new Date(ms).toISOString();

export function person(id: string, extra: Partial<Person> = {}): Person {
  return {
    id,
    companyId: "c1",
    name: id.toUpperCase(),
    email: `${id}@example.com`,
    role: "Staff",
    isAdmin: false,
    deactivatedAt: null,
    ...extra,
  };
}

export function area(id: string, extra: Partial<Area> = {}): Area {
  return {
    id,
    companyId: "c1",
    name: id,
    aliases: [],
    ownerId: null,
    ownerIds: [],
    fallbackId: null,
    archivedAt: null,
    ...extra,
  };
}

export function item(id: string, extra: Partial<Item> = {}): Item {
  return testItem({
    id,
    body: `Body of ${id}`,
    senderId: "sam",
    ownerId: "me",
    eligibleOwnerIds: [],
    claimedAt: null,
    areaId: "billing",
    dueAt: iso(T0 + 3 * 86_400_000),
    deliveredAt: iso(T0),
    createdAt: iso(T0),
    updatedAt: iso(T0),
    ...extra,
  });
}

export function event(id: string, itemId: string, extra: Partial<ItemEvent> = {}): ItemEvent {
  return { id, itemId, actorId: "me", kind: "reply", body: "hello", data: {}, createdAt: iso(T0), ...extra };
}

/** A hydrated member workspace: me owns billing; sam sends; one open item. */
export function memberState(extra: Partial<State> = {}): State {
  return {
    ...initialState(),
    hydrated: true,
    meId: "me",
    companyName: "Acme",
    people: [person("me"), person("sam")],
    areas: [area("billing", { ownerId: "me", ownerIds: ["me"] })],
    items: [item("i1")],
    ...extra,
  };
}

let eventCount = 0;

export function context(actorId: string | null, nowMs: number): ActionContext {
  return { actorId, companyMember: true, clock: { now: () => iso(nowMs) }, eventId: () => `e_${++eventCount}` };
}
