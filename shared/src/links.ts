// Website links in text people wrote: common text links only, never e-mail addresses, local paths,
// other schemes, version numbers or file names.
import { TLD_LIST } from "./tlds.generated";

export interface WebsiteLink {
  /** Where the link text begins, in UTF-16 code units. */
  start: number;
  /** The link as written, after trimming. */
  text: string;
  /** The normalised address; null for a link written with a scheme that is no acceptable website. */
  href: string | null;
}

const TOP_LEVEL_DOMAINS: ReadonlySet<string> = new Set(TLD_LIST);

/** Real top-level domains that also commonly end local file names. */
const FILE_LIKE_ENDINGS: ReadonlySet<string> = new Set([
  "as",
  "cc",
  "do",
  "md",
  "mov",
  "pl",
  "ps",
  "py",
  "rs",
  "sh",
  "so",
  "zip",
]);

// The WHATWG URL parser of the platform (browser or Node); this package is built without DOM typings.
interface ParsedUrl {
  protocol: string;
  username: string;
  password: string;
  hostname: string;
  hash: string;
  href: string;
}
const PlatformUrl = (globalThis as unknown as { URL: new (input: string) => ParsedUrl }).URL;

function parseUrl(value: string): ParsedUrl | null {
  try {
    return new PlatformUrl(value);
  } catch {
    return null;
  }
}

/** The normalised address when the value is an acceptable website address, else null. */
export function websiteHref(value: string): string | null {
  if (typeof value !== "string") return null;
  const url = parseUrl(value);
  if (!url) return null;
  if (url.protocol !== "https:" && url.protocol !== "http:") return null;
  if (url.username !== "" || url.password !== "") return null;
  return url.href;
}

const BRACKET_PAIRS: ReadonlyArray<readonly [string, string]> = [
  ["(", ")"],
  ["[", "]"],
  ["{", "}"],
];

function count(text: string, ch: string): number {
  let n = 0;
  for (const c of text) if (c === ch) n++;
  return n;
}

/** The value without trailing punctuation and unbalanced closing brackets. */
export function trimWebsite(value: string): string {
  let text = value.replace(/[.,!?;:]+$/, "");
  for (const [open, close] of BRACKET_PAIRS) {
    while (text.endsWith(close) && count(text, close) > count(text, open)) text = text.slice(0, -1);
  }
  return text;
}

// A candidate starts at the start of the text or right after one boundary character, which the match
// consumes so that a long plain word is scanned once rather than retried as a domain at every character.
const BOUNDARY = String.raw`(^|[\s(\[{"'\u201C\u2018<])`;
const LINK_CHARS = String.raw`[^\s<>"'\u201C\u201D\u2018\u2019]`;
const EXPLICIT = String.raw`(?:https?:\/\/|www\.)${LINK_CHARS}+`;
const LABEL = String.raw`[\p{L}\p{Nd}](?:[\p{L}\p{Nd}-]*[\p{L}\p{Nd}])?`;
const BARE = String.raw`${LABEL}(?:\.${LABEL})+(?::\d{1,5})?(?:[\/?#]${LINK_CHARS}*)?`;
const CANDIDATE = new RegExp(`${BOUNDARY}(${EXPLICIT}|${BARE})`, "giu");

const WITH_SCHEME = /^https?:\/\//i;
const WITH_WWW = /^www\./i;
const ASCII_LABEL = /^[a-z0-9](?:[a-z0-9-]*[a-z0-9])?$/i;

function acceptableBareHost(href: string, text: string): boolean {
  const url = parseUrl(href);
  if (!url) return false;
  const labels = url.hostname.split(".");
  if (labels.length < 2) return false;
  const last = labels[labels.length - 1]!.toLowerCase();
  if (!TOP_LEVEL_DOMAINS.has(last)) return false;
  if (!labels.every((label) => ASCII_LABEL.test(label))) return false;
  if (!WITH_WWW.test(text) && FILE_LIKE_ENDINGS.has(last)) return false;
  return true;
}

/** The website links of a text, in text order. */
export function findWebsiteLinks(body: string): WebsiteLink[] {
  if (typeof body !== "string") return [];
  const links: WebsiteLink[] = [];
  const re = new RegExp(CANDIDATE);
  for (let m = re.exec(body); m !== null; m = re.exec(body)) {
    const candidate = m[2]!;
    const start = m.index + m[1]!.length;
    // Judged on the whole greedy candidate: "sales.acme.com@x.io" is an address, not a link.
    const next = body[start + candidate.length];
    if (next === "@" || next === "\\") continue;
    const text = trimWebsite(candidate);
    const hasScheme = WITH_SCHEME.test(text);
    const href = websiteHref(hasScheme ? text : `https://${text}`);
    if (!hasScheme && (href === null || !acceptableBareHost(href, text))) continue;
    links.push({ start, text, href });
  }
  return links;
}

/** The address of the first link without its fragment; null when there is none or it is not acceptable. */
export function firstWebsiteHref(body: string): string | null {
  const first = findWebsiteLinks(body)[0];
  if (!first || first.href === null) return null;
  const url = parseUrl(first.href);
  if (!url) return null;
  url.hash = "";
  return url.href;
}
