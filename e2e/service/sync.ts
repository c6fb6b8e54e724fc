// What one person may read, and the pull answer built from it.
import {
  areaOwners,
  canReadArea,
  canReadItem,
  type Area,
  type Item,
  type ItemEvent,
  type Person,
} from "@orvanet/shared";
import type { ServiceState } from "./model";

export function readableAreas(state: ServiceState, person: Person): Area[] {
  return state.companyAreas(person.companyId).filter((a) => canReadArea(a, person));
}

export function canRead(state: ServiceState, item: Item, person: Person): boolean {
  if (item.companyId !== person.companyId) return false;
  return canReadItem(item, person.id, state.companyPeople(person.companyId), state.companyAreas(person.companyId));
}

/** An event as this person sees it: another person's operation id is theirs alone. */
export function eventFor(event: ItemEvent, personId: string): ItemEvent {
  if (event.kind !== "reply" || event.actorId === personId || !("operationId" in event.data)) return event;
  const { operationId: _private, ...data } = event.data;
  return { ...event, data };
}

/** A frame's copy of an event: no operation ids at all. */
export function publicEvent(event: ItemEvent): ItemEvent {
  if (!("operationId" in event.data)) return event;
  const { operationId: _private, ...data } = event.data;
  return { ...event, data };
}

export function mapFor(state: ServiceState, person: Person): { areas: Area[]; people: Person[] } {
  return { areas: readableAreas(state, person), people: state.companyPeople(person.companyId) };
}

export function placementsFor(state: ServiceState, person: Person): Record<string, unknown>[] {
  const weekAgo = state.now() - 7 * 86_400_000;
  return state.placements
    .filter((p) => p.companyId === person.companyId)
    .filter((p) => p.personId === person.id || p.approverIds.includes(person.id) || person.isAdmin)
    .filter((p) => p.status === "pending" || (p.decidedAt !== null && Date.parse(p.decidedAt) >= weekAgo))
    .map((p) => ({ ...p }));
}

/** The suggested splits of the subjects this member owns, or of every subject for an admin. */
export function splitsFor(state: ServiceState, person: Person): Record<string, unknown>[] {
  if (person.membershipKind === "collaborator") return [];
  return state.splits
    .filter((x) => x.companyId === person.companyId)
    .filter((x) => {
      const area = state.areas.find((a) => a.id === x.areaId);
      return area !== undefined && area.archivedAt == null && (person.isAdmin || areaOwners(area).includes(person.id));
    })
    .map(({ companyId: _company, accepted, ...rest }) => ({
      ...rest,
      ...(accepted.length > 0 ? { accepted: [...accepted] } : {}),
    }));
}

/** The runs on items this person may read and that are not private, as the client receives them. */
export function agentRunsFor(state: ServiceState, person: Person): Record<string, unknown>[] {
  return state.agentRuns
    .filter((run) => {
      const item = state.items.get(run.itemId);
      return item !== undefined && item.visibility !== "private" && canRead(state, item, person);
    })
    .map((run) => ({ ...run.fields, itemId: run.itemId }));
}

/**
 * The pull answer. `since` -1 (or a cursor this service never gave out, as after a restart) asks for a
 * snapshot; otherwise only what changed after `since`.
 */
export function buildSync(state: ServiceState, person: Person, since: number): Record<string, unknown> {
  const snapshot = !Number.isSafeInteger(since) || since < 0 || since > state.cursor;
  const after = snapshot ? -1 : since;
  const readable = [...state.items.values()].filter((item) => canRead(state, item, person));
  const readableIds = new Set(readable.map((i) => i.id));
  const items = readable.filter((item) => item.version > after);
  const events = state.events
    .filter((e) => readableIds.has(e.event.itemId) && e.seq > after)
    .map((e) => eventFor(e.event, person.id));
  const companyId = person.companyId;
  const mapChanged = (state.mapVersion.get(companyId) ?? 0) > after;
  const settingsChanged = (state.settingsVersion.get(companyId) ?? 0) > after;
  const personal = state.personalOf(companyId, person.id);
  const company = state.companies.get(companyId);

  const ownReplies = state.events
    .filter((e) => e.event.kind === "reply" && e.event.actorId === person.id && readableIds.has(e.event.itemId))
    .map((e) => e.event.id);
  const othersReplies = state.events
    .filter((e) => e.event.kind === "reply" && e.event.actorId !== person.id && readableIds.has(e.event.itemId))
    .map((e) => e.event.id);

  return {
    cursor: state.cursor,
    snapshot,
    items,
    events,
    map: snapshot || mapChanged ? mapFor(state, person) : null,
    settings: snapshot || settingsChanged ? state.settingsOf(companyId) : null,
    companyLogoVersion: company?.logoVersion ?? null,
    readableItemIds: [...readableIds],
    notifications: notificationsFor(state, person, readableIds),
    pinnedItemIds: personal.pins.filter((id) => readableIds.has(id)),
    orderedItemIds: personal.order.filter((id) => readableIds.has(id)),
    replyReceipts: ownReplies.map((id) => ({
      replyEventId: id,
      deliveredAt: state.receiptTimes.get(id)?.deliveredAt ?? null,
      readAt: state.receiptTimes.get(id)?.readAt ?? null,
    })),
    receivedReplyIds: othersReplies.filter((id) => state.received.get(id)?.has(person.id)),
    readReplyIds: othersReplies.filter((id) => state.read.get(id)?.has(person.id)),
    reactions: state.reactions.filter(
      (r) => othersReplies.includes(r.replyEventId) || ownReplies.includes(r.replyEventId),
    ),
    agentRuns: agentRunsFor(state, person),
    placementSuggestions: placementsFor(state, person),
    subjectSplits: splitsFor(state, person),
  };
}

/** The notice kind that marks work this person sent as completed by someone else. */
export const COMPLETED_NOTICE = "orvanet";

// Event kinds after which work someone sent is in other hands.
const HAND_KINDS = new Set(["claimed", "reassigned", "owner_transferred", "routed"]);

/**
 * This person's news, oldest first: replies by others on work they sent or hold (mentions when they are named),
 * work they sent that someone else completed, and work they sent that changed hands.
 */
function notificationsFor(state: ServiceState, person: Person, readable: Set<string>): Record<string, unknown>[] {
  const out: Record<string, unknown>[] = [];
  for (const { event } of state.events) {
    if (event.actorId === person.id || !readable.has(event.itemId)) continue;
    const item = state.items.get(event.itemId);
    if (!item) continue;
    const notice = (kind: string) => out.push({ id: `n_${event.id}`, itemId: event.itemId, at: event.createdAt, kind });
    if (event.kind === "reply") {
      const area = item.areaId ? state.areas.find((a) => a.id === item.areaId) : undefined;
      const involved =
        item.senderId === person.id ||
        item.ownerId === person.id ||
        (area !== undefined && areaOwners(area).includes(person.id));
      const mentioned =
        Array.isArray(event.data.mentionedPersonIds) && event.data.mentionedPersonIds.includes(person.id);
      if (involved || mentioned) notice(mentioned ? "mention" : "reply");
      continue;
    }
    if (item.senderId !== person.id || event.actorId === null) continue;
    if (event.kind === "closed" && event.data.withdrawn !== true) notice(COMPLETED_NOTICE);
    else if (HAND_KINDS.has(event.kind)) notice("handed");
  }
  return out;
}
