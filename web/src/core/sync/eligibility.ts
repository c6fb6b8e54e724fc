// Which pending operation goes next: strictly in list order per item, only this account's, only when due.
import type { PendingOp } from "../state/types";
import { isOwnOp } from "./merge";

export interface Account {
  companyId: string;
  personId: string;
}

/**
 * The first operation that is not local-only, has no error, is due, is of this account, is not held back
 * by `held`, and has no earlier operation (local-only ones aside) on the same item. A failed, waiting or
 * foreign operation holds back everything behind it on its item; other items pass it by.
 */
export function chooseOperation(
  pending: readonly PendingOp[],
  account: Account,
  now: number,
  held?: (op: PendingOp) => boolean,
): PendingOp | null {
  const blocked = new Set<string>();
  for (const op of pending) {
    if (op.localOnly) continue;
    if (blocked.has(op.itemId)) continue;
    blocked.add(op.itemId);
    if (op.error) continue;
    if ((op.readyAt ?? 0) > now) continue;
    if (!isOwnOp(op, account)) continue;
    if (held?.(op)) continue;
    return op;
  }
  return null;
}
