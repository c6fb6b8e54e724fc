// Whether this build may contact an update feed at all: only the maker's own HTTPS feed with a real minisign key.
import { WEB_DOMAIN } from "../../build-config";

// The first line minisign writes into a public-key file, and its Ed25519 key line ("RW" + base64).
const KEY_COMMENT = "untrusted comment: minisign public key";
const KEY_LINE = /\nRW[A-Za-z0-9+/]{50,}/;
const STANDARD_BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

function decodeBase64Text(text: string): string | null {
  if (!STANDARD_BASE64.test(text)) return null;
  const binary = atob(text);
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
}

/** True only for an HTTPS feed on the maker's domain (or below it) without credentials, and a minisign key. */
export function updateConfigurationAllowed(feed: unknown, publicKey: unknown, domain: string = WEB_DOMAIN): boolean {
  try {
    if (typeof feed !== "string" || typeof publicKey !== "string") return false;
    const url = new URL(feed);
    const host = url.hostname.toLowerCase();
    const maker = domain.toLowerCase();
    if (url.protocol !== "https:" || (host !== maker && !host.endsWith(`.${maker}`))) return false;
    if (url.username !== "" || url.password !== "") return false;
    const key = decodeBase64Text(publicKey);
    return key !== null && key.startsWith(KEY_COMMENT) && KEY_LINE.test(key);
  } catch {
    return false;
  }
}
