// The pending operations an item action produces.
import type { Item, ItemEvent } from "@orvanet/shared";
import type { OperationKind, PendingOp, ReplyDraft } from "./types";

/** The service refused it: it waits for the person, unless all it asks is a choice of subject. */
export function refusedOp(op: PendingOp): op is PendingOp & { error: string } {
  return op.error !== undefined && op.clarification === undefined;
}

/** Turned down by the service itself, not failed on this device: its item follows the service's copy. */
export function turnedDown(op: PendingOp): boolean {
  return op.refused === true && refusedOp(op);
}

/** Kinds whose later action of the same kind takes the place of a refused one (a reply adds, it never replaces). */
export function replacesRefused(kind: OperationKind): boolean {
  return kind !== "reply" && kind !== "create" && kind !== "attachment";
}

/** The operation kind an event asks the service for, or null for events that need none. */
export function operationKind(event: ItemEvent): OperationKind | null {
  switch (event.kind) {
    case "owner_transferred":
      return "transfer_owner";
    case "closed":
      return event.data?.withdrawn === true ? "withdraw" : "done";
    case "reply":
      return "reply";
    case "reassigned":
      return "reassign";
    case "snoozed":
      return "snooze";
    case "woken":
      return "wake";
    case "reopened":
      return "reopen";
    case "retyped":
      return "retype";
    case "due_changed":
      return "change_due";
    default:
      return null;
  }
}

/** The payload every item operation carries; absent values are left out. */
export function commonPayload(
  kind: OperationKind,
  event: ItemEvent,
  next: Item,
  draft: ReplyDraft | undefined,
): Record<string, unknown> {
  const data = (event.data ?? {}) as Record<string, unknown>;
  const payload: Record<string, unknown> = {};
  const put = (key: string, value: unknown) => {
    if (value !== undefined) payload[key] = value;
  };
  if (kind === "reply") put("draft", draft);
  put("expectedVersion", data.expectedVersion);
  put("attachmentIds", data.attachmentIds);
  put("mentionedPersonIds", data.mentionedPersonIds);
  put("until", data.until);
  put("body", event.body);
  put("outcome", next.outcome);
  put("toOwnerId", data.to === undefined ? null : data.to);
  put("areaId", next.state === "needs_routing" ? null : next.areaId);
  put("reason", event.body);
  put("type", next.type);
  put("dueAt", next.dueAt);
  return payload;
}
