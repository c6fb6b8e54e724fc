// A sign-in as the device holds it: the session's shape, what counts as one, and the limits of the list.
import { cutToUnits, isRecord, parseInstant, trimText } from "@orvanet/shared";
import { LIMITS } from "../../shell/commands";

/** A signed-in session for one company. */
export interface Session {
  token: string;
  companyId: string;
  personId: string;
  expiresAt: string;
}

/** A sign-in held on this device: a session and, once known, the company's name. */
export interface SignIn extends Session {
  companyName?: string;
}

export const MAX_SIGN_INS = 5;
/** The shell's limit for one vault value, in UTF-8 bytes. */
export const SESSION_VALUE_MAX_BYTES = LIMITS.sessionValueMaxBytes;

const NAME_MAX = 60;

export function isSession(value: unknown): value is Session {
  if (!isRecord(value)) return false;
  const v = value;
  const filled = (x: unknown) => typeof x === "string" && x !== "";
  return filled(v.token) && filled(v.companyId) && filled(v.personId) && typeof v.expiresAt === "string";
}

/** Whether a text holds a usable session. */
export function validSession(text: string | null | undefined): boolean {
  if (typeof text !== "string") return false;
  try {
    return isSession(JSON.parse(text));
  } catch {
    return false;
  }
}

/** Two sessions are the same sign-in when company and person match; tokens are not compared. */
export function sameSignIn(
  a: Pick<Session, "companyId" | "personId"> | null | undefined,
  b: Pick<Session, "companyId" | "personId"> | null | undefined,
): boolean {
  return !!a && !!b && a.companyId === b.companyId && a.personId === b.personId;
}

/** Exactly the session's fields: answers of the service carry more, and none of it belongs in the vault. */
export function sessionOf(value: Session): Session {
  return { token: value.token, companyId: value.companyId, personId: value.personId, expiresAt: value.expiresAt };
}

/** A company's name as a sign-in keeps it: trimmed, cut to 60, never empty. */
export function cleanCompanyName(name: unknown): string | undefined {
  if (typeof name !== "string") return undefined;
  const trimmed = cutToUnits(trimText(name), NAME_MAX);
  return trimmed === "" ? undefined : trimmed;
}

/** Exactly a sign-in's fields, its name cleaned. */
export function signInOf(value: Session & { companyName?: unknown }): SignIn {
  const entry: SignIn = sessionOf(value);
  const name = cleanCompanyName(value.companyName);
  if (name !== undefined) entry.companyName = name;
  return entry;
}

/** The sign-ins held in a text: valid, unexpired, one per company and person, at most five. */
export function parseSignIns(text: string | null | undefined, now: number = Date.now()): SignIn[] {
  if (typeof text !== "string" || text === "") return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const out: SignIn[] = [];
  for (const entry of parsed) {
    if (!isSession(entry)) continue;
    // A time that does not parse never expires here: the service is the judge of it.
    const expires = parseInstant(entry.expiresAt);
    if (expires !== null && expires <= now) continue;
    if (out.some((held) => sameSignIn(held, entry))) continue;
    out.push(signInOf(entry));
  }
  return out.slice(0, MAX_SIGN_INS);
}
