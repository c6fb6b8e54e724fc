// The desktop shell's website check, asked on the page: which links `open_website` opens, in the form it opens
// them. Screens draw as a link only what passes, so nothing clickable does nothing; the shell checks again.
import { hostBridge, invoke, refusalText } from "./bridge";

const MAX_LINK_BYTES = 2048;
// Controls, C1 controls, the space, and every other Unicode White_Space character.
const REFUSED_CHARACTER = /[\u0000-\u0020\u007f-\u009f\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]/u;
const DOTTED_QUAD = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/;

/** The shell's sentence when the system has no browser to open a link with. */
export const BROWSER_REFUSAL = "Could not open the default browser.";

function publicIpv4(a: number, b: number): boolean {
  if (a === 0 || a === 10 || a === 127 || a >= 224) return false;
  if (a === 169 && b === 254) return false;
  if (a === 100 && b >= 64 && b <= 127) return false;
  if (a === 172 && b >= 16 && b <= 31) return false;
  if (a === 192 && (b === 0 || b === 2 || b === 88 || b === 168)) return false;
  if (a === 198 && (b === 18 || b === 19 || b === 51)) return false;
  if (a === 203 && b === 0) return false;
  return true;
}

// The host as the URL parser writes an IPv6 address: compressed, lower case, so its first group is what comes
// before the first colon ("" when it starts with "::").
function publicIpv6(address: string): boolean {
  const first = address.startsWith("::") ? 0 : Number.parseInt(address.slice(0, address.indexOf(":")), 16);
  return first >= 0x2000 && first <= 0x3fff && first !== 0x2001 && first !== 0x2002 && first !== 0x3fff;
}

function publicName(name: string): boolean {
  return (
    name.includes(".") &&
    name !== "localhost" &&
    !name.endsWith(".localhost") &&
    !name.endsWith(".local") &&
    !name.endsWith(".internal")
  );
}

/** The address the shell would open for this link (its parsed, normalised form), or null when it would refuse. */
export function openableWebsite(link: string): string | null {
  const bytes = new TextEncoder().encode(link).length;
  if (bytes < 1 || bytes > MAX_LINK_BYTES || REFUSED_CHARACTER.test(link)) return null;
  let url: URL;
  try {
    url = new URL(link);
  } catch {
    return null;
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") return null;
  if (url.username !== "" || url.password !== "" || url.port !== "" || url.hostname === "") return null;
  const host = url.hostname.replace(/^\[+/, "").replace(/\]+$/, "").replace(/\.+$/, "");
  const quad = DOTTED_QUAD.exec(host)?.slice(1).map(Number);
  if (quad && quad.every((n) => n <= 255)) return publicIpv4(quad[0]!, quad[1]!) ? url.href : null;
  if (host.includes(":")) return publicIpv6(host) ? url.href : null;
  return publicName(host) ? url.href : null;
}

export type WebsiteOpening = "opened" | "refused" | "no-browser";

/**
 * Opens a link in the system's browser through the shell's `open_website`, or in a new browser tab outside the
 * shell; answers how it went, so a refusal can be told to the person.
 */
export async function openWebsite(href: string): Promise<WebsiteOpening> {
  const bridge = hostBridge();
  if (!bridge) {
    window.open(href, "_blank", "noopener,noreferrer");
    return "opened";
  }
  try {
    await invoke(bridge, "open_website", { url: href });
    return "opened";
  } catch (reason) {
    return refusalText(reason) === BROWSER_REFUSAL ? "no-browser" : "refused";
  }
}
