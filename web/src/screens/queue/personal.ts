// The person's own arrangement: pins and manual order go to the service as personal operations while connected,
// else straight into the record; either way the record is saved.
import type { Item } from "@orvanet/shared";
import { copy } from "../../copy";
import { id as clientId } from "../../core/records/ids";
import type { PendingOp, Store } from "../../core/state";
import { MANUAL_ORDER_LIMIT } from "./arrange";
import { accountKey } from "../../core/records/accounts";

export type Save = () => Promise<void>;

function account(store: Store): { companyId: string; personId: string; key: string } | null {
  const state = store.get();
  const me = state.people.find((p) => p.id === state.meId);
  return me ? { companyId: me.companyId, personId: me.id, key: accountKey(me.companyId, me.id) } : null;
}

/** Pins or unpins; resolves with the text to show when the record could not be saved. */
export async function setPinned(store: Store, item: Item, pinned: boolean, save: Save): Promise<string | null> {
  const who = account(store);
  if (!who) return null;
  if (store.connected) {
    const op: PendingOp = {
      id: clientId("op"),
      itemId: item.id,
      kind: "set_pin",
      at: new Date().toISOString(),
      companyId: item.companyId,
      personId: who.personId,
      payload: { pinned },
    };
    store.set((s) => ({ pending: [...s.pending, op] }));
  } else {
    store.set((s) => {
      const list = s.personalPins?.[who.key] ?? [];
      const next = pinned ? (list.includes(item.id) ? list : [...list, item.id]) : list.filter((x) => x !== item.id);
      return { personalPins: { ...(s.personalPins ?? {}), [who.key]: next } };
    });
  }
  try {
    await save();
    return null;
  } catch {
    return copy.items.pinNotSaved;
  }
}

export function orderBlocked(store: Store, filtered: boolean): string | null {
  if (filtered) return copy.work.orderBlockedFilter;
  const state = store.get();
  const failed = state.pending.some(
    (op) => op.kind === "set_order" && op.error !== undefined && op.personId === state.meId,
  );
  return failed ? copy.work.orderBlockedFailed : null;
}

/** Stores a manually arranged section and switches the queue to the manual order; the text to show or null. */
export async function storeOrder(store: Store, movedId: string, section: string[], save: Save): Promise<string | null> {
  if (section.length > MANUAL_ORDER_LIMIT) return copy.items.orderTooLong;
  const who = account(store);
  if (!who) return null;
  if (store.connected) {
    const op: PendingOp = {
      id: clientId("op"),
      itemId: movedId,
      kind: "set_order",
      at: new Date().toISOString(),
      companyId: who.companyId,
      personId: who.personId,
      payload: { itemIds: section },
    };
    store.set((s) => ({ pending: [...s.pending, op] }));
  } else {
    store.set((s) => ({ personalOrder: { ...(s.personalOrder ?? {}), [who.key]: section } }));
  }
  try {
    await save();
    store.set((s) => ({ queueSort: { ...(s.queueSort ?? {}), [who.key]: "manual" } }));
    await save();
    return null;
  } catch {
    return copy.items.orderNotSaved;
  }
}
