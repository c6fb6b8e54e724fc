import type { Area, Item, ItemEvent, Person } from "../src/records";
import { testItem } from "../testkit";

export const area = (id: string, name: string, over: Partial<Area> = {}): Area => ({
  id,
  companyId: "co",
  name,
  aliases: [],
  ownerId: null,
  fallbackId: null,
  archivedAt: null,
  ...over,
});

export const item = (id: string, body: string, over: Partial<Item> = {}): Item =>
  testItem({
    id,
    companyId: "co",
    body,
    dueAt: "2026-06-10T15:00:00.000Z",
    createdAt: "2026-05-20T09:00:00.000Z",
    updatedAt: "2026-05-20T09:00:00.000Z",
    ...over,
  });

let eventSeq = 0;
export const event = (
  itemId: string,
  kind: ItemEvent["kind"],
  actorId: string | null,
  createdAt = "2026-05-21T09:00:00.000Z",
): ItemEvent => ({
  id: `e${++eventSeq}`,
  itemId,
  actorId,
  kind,
  body: null,
  data: {},
  createdAt,
});

export const person = (id: string, over: Partial<Person> = {}): Person => ({
  id,
  companyId: "co",
  name: id,
  email: `${id}@acme.test`,
  role: null,
  isAdmin: false,
  deactivatedAt: null,
  ...over,
});
