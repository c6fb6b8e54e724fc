// Client ids: prefix, "_", ten time characters and sixteen random characters,
// all in Crockford base 32. The time part sorts as text in creation order.

export const ID_ALPHABET = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

const TIME_CHARS = 10;
const RANDOM_CHARS = 16;
// 32^10 = 2^50: well inside the exact integer range of a double.
const TIME_MODULUS = 32 ** TIME_CHARS;

interface IdSource {
  now: () => number;
  randomBytes: (count: number) => Uint8Array;
}

const defaultSource: IdSource = {
  now: () => Date.now(),
  randomBytes: (count) => crypto.getRandomValues(new Uint8Array(count)),
};

let source: IdSource = defaultSource;

/** Tests replace the clock and the random source; call with nothing to restore. */
export function setIdSource(next?: Partial<IdSource>): void {
  source = { ...defaultSource, ...next };
}

function timePart(ms: number): string {
  // Division, not bit operators: the clock exceeds 32 bits.
  let rest = ((Math.floor(ms) % TIME_MODULUS) + TIME_MODULUS) % TIME_MODULUS;
  let out = "";
  for (let i = 0; i < TIME_CHARS; i++) {
    const digit = rest % 32;
    out = ID_ALPHABET[digit] + out;
    rest = (rest - digit) / 32;
  }
  return out;
}

function randomPart(): string {
  const bytes = source.randomBytes(RANDOM_CHARS);
  if (bytes.length < RANDOM_CHARS) throw new Error("Secure random source returned too few bytes.");
  let out = "";
  for (let i = 0; i < RANDOM_CHARS; i++) out += ID_ALPHABET[bytes[i]! % 32];
  return out;
}

/** A new client id with this prefix (for example `id("op")`). */
export function id(prefix: string): string {
  return `${prefix}_${timePart(source.now())}${randomPart()}`;
}

const BODY = "[0-9A-HJKMNP-TV-Z]{26}";

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/**
 * Whether a value from outside the client (a link, a notification tag) is a
 * client id of exactly this prefix. Nothing else is accepted.
 */
export function isClientId(value: unknown, prefix: string): value is string {
  if (typeof value !== "string" || prefix === "") return false;
  return new RegExp(`^${escapeRegExp(prefix)}_${BODY}$`).test(value);
}

/** The talk id pattern that talk links and notification tags must match. */
export const TALK_ID_PATTERN = new RegExp(`^tk_${BODY}$`);
