// What the Subjects map offers while a sent request travels.
import { refusedOp, type State } from "../state";
import { leafSubjects } from "../records/subjects";

export interface JourneyChoices {
  /** Subjects to light: the service's question (`fit`) or any live leaf (`any`); null for none. */
  choices: { kind: "fit" | "any"; areaIds: string[] } | null;
  /** The map shows that the service is still looking for a subject. */
  searching: boolean;
}

export function journeyChoices(
  state: Pick<State, "items" | "pending" | "areas" | "connectionStatus">,
  meId: string,
  itemId: string,
): JourneyChoices | null {
  const item = state.items.find((i) => i.id === itemId);
  if (!item) return null;
  const op = state.pending.find((o) => o.itemId === itemId && (o.kind === "create" || o.kind === "reassign"));
  if (op) {
    const choices =
      op.kind === "create" && op.clarification
        ? { kind: "fit" as const, areaIds: op.clarification.options.map((o) => o.areaId) }
        : null;
    // A refused create is not being looked at any more: the receipt says it was not sent.
    const refused = refusedOp(op);
    const searching =
      op.kind === "create" &&
      !refused &&
      op.routeAfterCreate === undefined &&
      (op.payload?.clarifyingAreaId ?? null) === null &&
      state.connectionStatus !== "offline";
    return { choices, searching };
  }
  if (item.senderId === meId && (item.state === "needs_routing" || item.state === "clarifying")) {
    const areaIds = leafSubjects(state.areas.filter((a) => a.companyId === item.companyId)).map((a) => a.id);
    return { choices: { kind: "any", areaIds }, searching: false };
  }
  return { choices: null, searching: false };
}
