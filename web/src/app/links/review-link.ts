// A link to a company's review page (`?view=review&company=<id>`): taken out of the address at load and kept in
// local storage for 30 minutes, so that the right company can be opened once the session is known.
import { isRecord } from "@orvanet/shared";
import { parseAddress, withoutKeys, type AddressReplacer } from "../../shell/address";
import { LINK_LIFETIME_MS, validLinkId } from "./item-link";

export const REVIEW_LINK_KEY = "orvanet.review-link.v1";

export interface ReviewLink {
  company: string;
  api: string;
  account: string | null;
  expires: number;
}

/**
 * True when a review link was taken. Without `view` it only drops a stored review link when an item link
 * (`open`) replaces it. May throw when storage is blocked.
 */
export function captureReviewLink(
  address: string | URL,
  api: string,
  storage: Storage,
  replace: AddressReplacer,
  now: number = Date.now(),
): boolean {
  const url = parseAddress(address);
  const hasOpen = url.searchParams.has("open");
  if (!url.searchParams.has("view")) {
    if (hasOpen) storage.removeItem(REVIEW_LINK_KEY);
    return false;
  }
  const views = url.searchParams.getAll("view");
  const companies = url.searchParams.getAll("company");
  // With an item link the company belongs to it, and the item-link capture takes it out.
  const rest = withoutKeys(url, hasOpen ? ["view"] : ["view", "company"]);
  if (rest !== null) replace(rest);
  storage.removeItem(REVIEW_LINK_KEY);
  if (hasOpen || views.length !== 1 || views[0] !== "review") return false;
  if (companies.length !== 1 || !validLinkId(companies[0])) return false;
  const link: ReviewLink = { company: companies[0], api, account: null, expires: now + LINK_LIFETIME_MS };
  storage.setItem(REVIEW_LINK_KEY, JSON.stringify(link));
  return true;
}

function readLink(value: unknown): ReviewLink | null {
  if (!isRecord(value)) return null;
  const link = value;
  if (!validLinkId(link.company) || typeof link.api !== "string") return null;
  if (link.account !== null && typeof link.account !== "string") return null;
  if (typeof link.expires !== "number" || !Number.isFinite(link.expires)) return null;
  return { company: link.company, api: link.api, account: link.account, expires: link.expires };
}

/** The company of the stored, unexpired review link of this API origin, or null; unsound or old ones are removed. */
export function linkedReviewCompany(api: string, storage: Storage, now: number = Date.now()): string | null {
  const text = storage.getItem(REVIEW_LINK_KEY);
  if (text === null) return null;
  let link: ReviewLink | null = null;
  try {
    link = readLink(JSON.parse(text));
  } catch {
    link = null;
  }
  if (!link || link.expires <= now) {
    storage.removeItem(REVIEW_LINK_KEY);
    return null;
  }
  return link.api === api ? link.company : null;
}

/**
 * The review link of this API origin, or null. A link naming this company is claimed by the account (and stored
 * so); one claimed by another account gives null. Unsound or old links are removed.
 */
export function pendingReviewLink(
  api: string,
  account: string | null,
  companyId: string,
  storage: Storage,
  now: number = Date.now(),
): ReviewLink | null {
  const text = storage.getItem(REVIEW_LINK_KEY);
  if (text === null) return null;
  let link: ReviewLink | null = null;
  try {
    link = readLink(JSON.parse(text));
  } catch {
    link = null;
  }
  if (!link || link.expires <= now) {
    storage.removeItem(REVIEW_LINK_KEY);
    return null;
  }
  if (link.api !== api) return null;
  if (link.account !== null) return link.account === account ? link : null;
  if (account === null || link.company !== companyId) return link;
  const claimed: ReviewLink = { ...link, account };
  storage.setItem(REVIEW_LINK_KEY, JSON.stringify(claimed));
  return claimed;
}

export type LinkResolution = "pending" | "open" | "unavailable";

/** Open when the link names this company and account and is still fresh; pending until a snapshot has been seen. */
export function resolveReviewLink(
  link: ReviewLink,
  account: string | null,
  companyId: string,
  fresh: boolean,
  now: number = Date.now(),
): LinkResolution {
  if (!fresh) return "pending";
  return link.company === companyId && account !== null && link.account === account && link.expires > now
    ? "open"
    : "unavailable";
}

/** Removes the stored review link only while it is still this one. */
export function clearReviewLink(storage: Storage, link: Pick<ReviewLink, "company" | "expires">): void {
  const text = storage.getItem(REVIEW_LINK_KEY);
  if (text === null) return;
  try {
    const stored = JSON.parse(text) as Partial<ReviewLink> | null;
    if (stored?.company !== link.company || stored?.expires !== link.expires) return;
  } catch {
    return;
  }
  storage.removeItem(REVIEW_LINK_KEY);
}
