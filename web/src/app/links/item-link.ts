// A link that opens one item (`?open=<id>[&company=<id>]`): taken out of the address at load and kept in local
// storage for 30 minutes, until the signed-in account can be checked against it.
import { isRecord } from "@orvanet/shared";
import { parseAddress, withoutKeys, type AddressReplacer } from "../../shell/address";

export const ITEM_LINK_KEY = "orvanet.item-link.v1";
export const LINK_LIFETIME_MS = 30 * 60 * 1000;

const LINK_ID = /^[A-Za-z0-9_-]{3,64}$/;

/** An id as links may carry it: 3 to 64 letters, digits, "_" or "-". */
export function validLinkId(value: unknown): value is string {
  return typeof value === "string" && LINK_ID.test(value);
}

export interface ItemLink {
  id: string;
  api: string;
  /** The account ("company:person") the link was bound to, or null until one is known. */
  account: string | null;
  expires: number;
  company?: string;
}

function readLink(value: unknown): ItemLink | null {
  if (!isRecord(value)) return null;
  const link = value;
  if (!validLinkId(link.id) || typeof link.api !== "string") return null;
  if (link.account !== null && typeof link.account !== "string") return null;
  if (typeof link.expires !== "number" || !Number.isFinite(link.expires)) return null;
  if (link.company !== undefined && !validLinkId(link.company)) return null;
  const out: ItemLink = { id: link.id, api: link.api, account: link.account, expires: link.expires };
  if (link.company !== undefined) out.company = link.company as string;
  return out;
}

// The stored link while it is sound and unexpired; anything else is removed.
function storedLink(storage: Storage, now: number): ItemLink | null {
  const text = storage.getItem(ITEM_LINK_KEY);
  if (text === null) return null;
  let link: ItemLink | null = null;
  try {
    link = readLink(JSON.parse(text));
  } catch {
    link = null;
  }
  if (!link || link.expires <= now) {
    storage.removeItem(ITEM_LINK_KEY);
    return null;
  }
  return link;
}

/** Takes `open` and `company` out of the address and keeps a valid item link. May throw when storage is blocked. */
export function captureItemLink(
  address: string | URL,
  api: string,
  storage: Storage,
  replace: AddressReplacer,
  now: number = Date.now(),
): void {
  const url = parseAddress(address);
  if (!url.searchParams.has("open")) return;
  const ids = url.searchParams.getAll("open");
  const companies = url.searchParams.getAll("company");
  const rest = withoutKeys(url, ["open", "company"]);
  if (rest !== null) replace(rest);
  storage.removeItem(ITEM_LINK_KEY);
  if (ids.length !== 1 || !validLinkId(ids[0])) return;
  const link: ItemLink = { id: ids[0], api, account: null, expires: now + LINK_LIFETIME_MS };
  if (companies.length === 1 && validLinkId(companies[0])) link.company = companies[0];
  storage.setItem(ITEM_LINK_KEY, JSON.stringify(link));
}

/**
 * The item link of this API origin for this account. An unbound link is bound to the account given (and stored
 * so); one bound to another account gives null.
 */
export function pendingItemLink(
  api: string,
  account: string | null,
  storage: Storage,
  now: number = Date.now(),
): ItemLink | null {
  const link = storedLink(storage, now);
  if (!link || link.api !== api) return null;
  if (link.account !== null) return link.account === account ? link : null;
  if (account === null) return link;
  const bound: ItemLink = { ...link, account };
  storage.setItem(ITEM_LINK_KEY, JSON.stringify(bound));
  return bound;
}

/** Removes the stored link only while it is still this one (same id and expiry). */
export function clearItemLink(storage: Storage, link: Pick<ItemLink, "id" | "expires">): void {
  const text = storage.getItem(ITEM_LINK_KEY);
  if (text === null) return;
  try {
    const stored = JSON.parse(text) as Partial<ItemLink> | null;
    if (stored?.id !== link.id || stored?.expires !== link.expires) return;
  } catch {
    return;
  }
  storage.removeItem(ITEM_LINK_KEY);
}

/** The company a fresh, still unbound item link of this API origin names, else null. */
export function linkedCompany(api: string, storage: Storage, now: number = Date.now()): string | null {
  const link = storedLink(storage, now);
  if (!link || link.api !== api || link.account !== null) return null;
  return link.company ?? null;
}

/**
 * Open when the link is bound to this account, unexpired and its item among the readable ones of a fresh
 * snapshot; pending until such a snapshot arrives.
 */
export function resolveItemLink(
  link: ItemLink,
  account: string | null,
  fresh: boolean,
  readableIds: readonly string[],
  now: number = Date.now(),
): "pending" | "open" | "unavailable" {
  if (!fresh) return "pending";
  if (account === null || link.account !== account || link.expires <= now) return "unavailable";
  return readableIds.includes(link.id) ? "open" : "unavailable";
}
