// A hand-off link (`?take=<item id>`): someone asks this person to take over an item. Taken out of the address at
// load and kept in memory until the controller has opened the item.
import { parseAddress, withoutKeys, type AddressReplacer } from "../../shell/address";
import { validLinkId } from "./item-link";

let taken: string | null = null;

/** Takes `take` out of the address; a single valid id is kept for this page. Never throws. */
export function captureTake(address: string | URL, replace: AddressReplacer): void {
  try {
    const url = parseAddress(address);
    if (!url.searchParams.has("take")) return;
    const ids = url.searchParams.getAll("take");
    const rest = withoutKeys(url, ["take"]);
    if (rest !== null) replace(rest);
    taken = ids.length === 1 && validLinkId(ids[0]) ? ids[0] : null;
  } catch {
    // A malformed address or a refused rewrite: no hand-off to take.
  }
}

/** The item id of the hand-off link captured at load, or null. */
export function pendingTake(): string | null {
  return taken;
}

/** Forgets the hand-off link once its item has been opened. */
export function consumeTake(): void {
  taken = null;
}
