// Waking expired snoozes on the device, for the serverless workspace only: in connected work the service stays
// the authority on snoozed items, also while the device is offline.
import { parseInstant, wake, type Item } from "@orvanet/shared";
import { id } from "../records/ids";
import { currentPerson, type Store } from "../state";

/** Wakes the current person's snoozed items whose time has come; returns whether it woke anything. */
export function wakeExpiredLocal(store: Store, now: string, serverless: boolean): boolean {
  const state = store.get();
  if (!serverless || store.connected || !state.hydrated) return false;
  const at = parseInstant(now);
  const me = currentPerson(state);
  if (at === null || !me || me.deactivatedAt != null) return false;
  const ctx = { actorId: null, companyMember: true, clock: { now: () => now }, eventId: () => id("e") };
  const woken = new Map<string, Item>();
  for (const item of state.items) {
    if (item.companyId !== me.companyId || item.state !== "snoozed") continue;
    const until = parseInstant(item.snoozedUntil);
    if (until === null || until > at) continue;
    const result = wake(item, ctx);
    if (result.ok) woken.set(item.id, result.item);
  }
  if (woken.size === 0) return false;
  store.set((s) => ({ items: s.items.map((i) => woken.get(i.id) ?? i) }));
  return true;
}
