// Test kit for every suite (shared, web, bench): builders of whole records that a test lays its own fields over,
// so a new field of a record is added here once.
import type { Item } from "../src/records";

/** An open request of company c1 with every required field set. */
export function testItem(fields: Partial<Item> = {}): Item {
  return {
    id: "i_1",
    companyId: "c1",
    type: "request",
    body: "Please order more paper",
    senderId: "sender",
    ownerId: null,
    areaId: "a1",
    fallbackOwnerId: null,
    state: "open",
    dueAt: "2026-10-23T15:00:00.000Z",
    dueIsInferred: true,
    urgent: false,
    deliverAt: null,
    deliveredAt: null,
    closedAt: null,
    outcome: null,
    snoozedUntil: null,
    hasSnoozed: false,
    hasReopened: false,
    routingId: null,
    watcherIds: [],
    version: 1,
    createdAt: "2026-10-19T08:00:00.000Z",
    updatedAt: "2026-10-19T08:00:00.000Z",
    ...fields,
  };
}
