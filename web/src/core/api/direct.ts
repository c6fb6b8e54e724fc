// The calls that go past the JSON primitive, each sending only the headers it names: the badge count of one
// sign-in, the presence beat, a person's profile picture and an attachment's bytes.
import { isRecord } from "@orvanet/shared";
import { currentTransport, requestBase } from "./config";
import { attachmentUrl } from "./endpoints";

const bearer = (token: string): Record<string, string> => ({ authorization: `Bearer ${token}` });

export interface BadgeAnswer {
  status: number;
  /** What waits, from a 2xx answer whose `count` is a finite number (rounded down, at least 0); else null. */
  count: number | null;
}

/** GET /badge with one sign-in's bearer and no other header. Fails without an answer, or for a 2xx body that is not JSON. */
export async function badgeCount(token: string, signal?: AbortSignal): Promise<BadgeAnswer> {
  const response = await currentTransport().fetch(`${requestBase()}/badge`, { headers: bearer(token), signal });
  if (!response.ok) return { status: response.status, count: null };
  const body = (await response.json()) as unknown;
  const count = isRecord(body) ? body.count : undefined;
  return {
    status: response.status,
    count: typeof count === "number" && Number.isFinite(count) ? Math.max(0, Math.floor(count)) : null,
  };
}

export interface PresenceAnswer {
  /** The people with the application open, then those marked away (texts only). */
  active: string[];
  away: string[];
}

const texts = (list: unknown): string[] =>
  Array.isArray(list) ? list.filter((v): v is string => typeof v === "string") : [];

/**
 * POST /presence: whether this client is on screen. Outlives the page (keep-alive) and carries no client-kind
 * header. Null for an answer that is not 2xx or not an object; fails without an answer or for a body not JSON.
 */
export async function sendPresence(token: string, active: boolean): Promise<PresenceAnswer | null> {
  const response = await currentTransport().fetch(`${requestBase()}/presence`, {
    method: "POST",
    headers: { "content-type": "application/json", ...bearer(token) },
    body: JSON.stringify({ active }),
    keepalive: true,
  });
  if (!response.ok) return null;
  const body = (await response.json()) as unknown;
  return isRecord(body) ? { active: texts(body.active), away: texts(body.away) } : null;
}

export interface Picture {
  bytes: Uint8Array;
  /** The answer's media type, "application/octet-stream" when it named none. */
  type: string;
}

const TOO_LARGE = "The profile image is too large.";

// Reads at most `max` bytes; a longer body fails without being read to its end.
async function boundedBytes(response: Response, max: number): Promise<Uint8Array> {
  const declared = Number(response.headers.get("content-length"));
  if (Number.isFinite(declared) && declared > max) throw new Error(TOO_LARGE);
  const reader = response.body?.getReader();
  if (!reader) {
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > max) throw new Error(TOO_LARGE);
    return bytes;
  }
  const chunks: Uint8Array[] = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > max) {
      void reader.cancel().catch(() => {});
      throw new Error(TOO_LARGE);
    }
    chunks.push(value);
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

/** GET /people/<id>/profile-image with the bearer. Fails for a non-2xx answer and for an image over `maxBytes`. */
export async function profileImage(token: string, personId: string, maxBytes: number): Promise<Picture> {
  const response = await currentTransport().fetch(
    `${requestBase()}/people/${encodeURIComponent(personId)}/profile-image`,
    { headers: bearer(token) },
  );
  if (!response.ok) throw new Error("The profile image could not be loaded.");
  const bytes = await boundedBytes(response, maxBytes);
  const type = response.headers.get("content-type")?.split(";")[0]?.trim() || "application/octet-stream";
  return { bytes, type };
}

/** GET the file of an attachment (`attachmentUrl`) with the bearer: its bytes. Fails for a non-2xx answer. */
export async function attachmentBytes(token: string, id: string): Promise<Uint8Array> {
  const response = await currentTransport().fetch(attachmentUrl(id), { headers: bearer(token) });
  if (!response.ok) throw new Error(`download failed: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}
