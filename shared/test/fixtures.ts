import type { ActionContext, Area, Item, Person } from "../src/index";
import { testItem } from "../testkit";

export const T0 = "2026-10-20T08:00:00.000Z";

export function item(over: Partial<Item> = {}): Item {
  return testItem({
    id: "i_1",
    senderId: "sender",
    ownerId: "owner",
    eligibleOwnerIds: ["owner"],
    claimedAt: T0,
    deliverAt: T0,
    deliveredAt: T0,
    version: 3,
    updatedAt: T0,
    ...over,
  });
}

export function person(over: Partial<Person> = {}): Person {
  return {
    id: "p1",
    companyId: "c1",
    name: "Ada",
    email: "ada@example.com",
    role: null,
    isAdmin: false,
    deactivatedAt: null,
    ...over,
  };
}

export function area(over: Partial<Area> = {}): Area {
  return {
    id: "a1",
    companyId: "c1",
    name: "Facilities",
    aliases: [],
    ownerId: "owner",
    fallbackId: null,
    archivedAt: null,
    ...over,
  };
}

/** A context whose clock reads `now`; every reading and event id is counted. */
export function ctx(actorId: string | null, now = T0, companyMember = true) {
  let ids = 0;
  const c = {
    actorId,
    companyMember,
    readings: 0,
    clock: { now: () => (c.readings++, now) },
    eventId: () => `e_${++ids}`,
  };
  return c satisfies ActionContext;
}
