// Where a sent request stands, read from the item, its pending operations and the subjects.
import { areaOwners, canClaimItem, type Item } from "@orvanet/shared";
import { refusedOp, type ClarificationOption, type State } from "../../core/state";

export type ReceiptStatus =
  | { kind: "gone" }
  | { kind: "failed"; error: string }
  | { kind: "waiting" }
  | { kind: "searching" }
  | { kind: "clarify"; question: string; options: ClarificationOption[] }
  | { kind: "held" }
  | { kind: "owned"; ownerName: string; areaName: string; self: boolean }
  | { kind: "shared"; count: number; areaName: string }
  | { kind: "done" };

export interface Receipt {
  item: Item | null;
  status: ReceiptStatus;
  /** The sender may take the work over. */
  canClaim: boolean;
  /** The sender may still choose the subject. */
  canChoose: boolean;
}

export function receiptOf(
  view: Pick<State, "items" | "pending" | "areas" | "people" | "meId" | "connectionStatus">,
  itemId: string,
): Receipt {
  const item = view.items.find((i) => i.id === itemId) ?? null;
  if (!item) return { item: null, status: { kind: "gone" }, canClaim: false, canChoose: false };
  const held = item.state === "needs_routing" || item.state === "clarifying";
  const mine = item.senderId === view.meId;
  const canChoose = mine && held;
  const canClaim = canClaimItem(item, view.meId);
  const ops = view.pending.filter((op) => op.itemId === itemId);
  const failed = ops.find(refusedOp);
  if (failed) return { item, status: { kind: "failed", error: failed.error! }, canClaim, canChoose };
  const create = ops.find((op) => op.kind === "create");
  if (create?.clarification) {
    return { item, status: { kind: "clarify", ...create.clarification }, canClaim, canChoose };
  }
  if (create) {
    const status =
      view.connectionStatus === "online" ? ({ kind: "searching" } as const) : ({ kind: "waiting" } as const);
    return { item, status, canClaim, canChoose };
  }
  if (item.state === "done") return { item, status: { kind: "done" }, canClaim: false, canChoose: false };
  if (held) return { item, status: { kind: "held" }, canClaim, canChoose };
  const area = view.areas.find((a) => a.id === item.areaId);
  const areaName = area?.name ?? "";
  if (item.ownerId) {
    const owner = view.people.find((p) => p.id === item.ownerId);
    return {
      item,
      status: { kind: "owned", ownerName: owner?.name ?? "", areaName, self: item.ownerId === view.meId },
      canClaim,
      canChoose,
    };
  }
  const count = item.eligibleOwnerIds?.length ?? (area ? areaOwners(area).length : 0);
  return { item, status: { kind: "shared", count, areaName }, canClaim, canChoose };
}
