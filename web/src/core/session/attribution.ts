// The visit's first-touch marks (campaign tags, an ad click, the referring site, the landing path), a team join
// token and whether the visitor came to try the product, read from this load's address. Memory only.
import { cutToUnits, formatInstant, trimText } from "@orvanet/shared";

export interface Attribution {
  source?: string;
  medium?: string;
  campaign?: string;
  content?: string;
  term?: string;
  adClick?: true;
  referrer?: string;
  landing?: string;
  firstSeenAt?: string;
  tried?: true;
}

const TEXT_MAX = 120;
const TAGS = ["source", "medium", "campaign", "content", "term"] as const;
const AD_CLICK_KEYS = ["gclid", "gbraid", "wbraid", "fbclid", "msclkid", "li_fat_id", "ttclid", "twclid"];
const JOIN_TOKEN = /^[A-Za-z0-9_-]{43}$/;

let captured = false;
let attribution: Attribution | null = null;
let joinToken: string | null = null;

function short(value: string | null): string | undefined {
  if (value === null) return undefined;
  const text = cutToUnits(trimText(value), TEXT_MAX);
  return text === "" ? undefined : text;
}

function referringHost(): string | undefined {
  try {
    if (!document.referrer) return undefined;
    const host = new URL(document.referrer).host;
    return host === "" || host === window.location.host ? undefined : short(host);
  } catch {
    return undefined;
  }
}

/** Once per page load, before any capture rewrites the address. Never throws. */
export function captureAttribution(now: number = Date.now()): void {
  if (captured) return;
  captured = true;
  try {
    const url = new URL(window.location.href);
    const params = url.searchParams;
    const marks: Attribution = {};
    for (const tag of TAGS) {
      const value = short(params.get(`utm_${tag}`));
      if (value !== undefined) marks[tag] = value;
    }
    if (AD_CLICK_KEYS.some((key) => (params.get(key) ?? "") !== "")) marks.adClick = true;
    const referrer = referringHost();
    if (referrer !== undefined) marks.referrer = referrer;
    const landing = short(url.pathname);
    if (landing !== undefined) marks.landing = landing;
    marks.firstSeenAt = formatInstant(now);
    const trying = params.get("try");
    if (trying === "1" || trying === "true") marks.tried = true;
    attribution = marks;
    const join = params.getAll("join");
    joinToken = join.length === 1 && JOIN_TOKEN.test(join[0]!) ? join[0]! : null;
  } catch {
    attribution = null;
    joinToken = null;
  }
}

export function currentAttribution(): Attribution | null {
  return attribution ? { ...attribution } : null;
}

export function currentJoinToken(): string | null {
  return joinToken;
}
