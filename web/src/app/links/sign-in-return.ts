// The return from a sign-in link or a provider (`/signin` or `/join` with `token`, `ticket`, `error`, ... in the
// query or the fragment): its bearer material leaves the address at once, and a runner finishes it once the
// session vault is open.
import { cutToUnits } from "@orvanet/shared";
import { linkValues, parseAddress, withoutKeys, type AddressReplacer } from "../../shell/address";
import { copy } from "../../copy";
import type { Session } from "../../core/api";

export type SignInFlow = "email" | "oauth";

export type SignInReturn =
  | { kind: "token"; token: string; flow: SignInFlow }
  | { kind: "ticket"; ticket: string }
  | { kind: "error"; message: string };

const RETURN_PATHS = new Set(["/signin", "/join"]);
const RETURN_KEYS = ["token", "ticket", "flow", "company", "person", "error"] as const;
const TOKEN = /^[A-Za-z0-9_-]{20,512}$/;
const TICKET = /^[A-Za-z0-9_-]{43}$/;
const ERROR_MAX = 250;

function invalid(): SignInReturn {
  return { kind: "error", message: copy.accounts.signInLinkInvalid };
}

/** The sign-in return of this address, or null; the return's keys have left the address when it returns. */
export function captureSignInReturn(address: string | URL, replace: AddressReplacer): SignInReturn | null {
  const url = parseAddress(address);
  if (!RETURN_PATHS.has(url.pathname)) return null;
  const values = Object.fromEntries(RETURN_KEYS.map((key) => [key, linkValues(url, key)])) as Record<
    (typeof RETURN_KEYS)[number],
    string[]
  >;
  const rest = withoutKeys(url, RETURN_KEYS, true);
  if (rest === null) return null;
  replace(rest);

  if (values.error.length > 0) {
    const text = values.error.length === 1 ? cutToUnits(values.error[0]!.trim(), ERROR_MAX) : "";
    return text === "" ? invalid() : { kind: "error", message: text };
  }
  if (RETURN_KEYS.some((key) => values[key].length > 1)) return invalid();
  const [token] = values.token;
  const [ticket] = values.ticket;
  if (token !== undefined && ticket !== undefined) return invalid();
  if (ticket !== undefined) {
    const inFragment = url.searchParams.get("ticket") === null;
    const alone = values.flow.length + values.company.length + values.person.length === 0;
    return inFragment && alone && TICKET.test(ticket) ? { kind: "ticket", ticket } : invalid();
  }
  if (token === undefined || !TOKEN.test(token)) return invalid();
  const flow = values.flow[0] ?? "email";
  if (flow !== "email" && flow !== "oauth") return invalid();
  return { kind: "token", token, flow };
}

export interface SignInReturnActions {
  /** Redeems a link token; `mayAskCompany` only when no session is current. */
  redeem(token: string, mayAskCompany: boolean): Promise<Session>;
  /** Checks a provider's session token with the service. */
  validate(token: string): Promise<Session>;
  /** Opens a company by the provider's ticket. */
  choose(ticket: string): Promise<Session>;
  current(): Session | null;
  save(session: Session): Promise<void>;
  /** Revokes a session this device will not keep. */
  discard(session: Session): void;
}

function sameAccount(a: Session, b: Session): boolean {
  return a.companyId === b.companyId && a.personId === b.personId;
}

/**
 * A function whose every call finishes the captured return: calls during a run share it, a completed run (or no
 * return) resolves at once, a failed run may be run again and reuses a session it already obtained.
 */
export function signInReturnRunner(captured: SignInReturn | null, actions: SignInReturnActions): () => Promise<void> {
  let done = captured === null;
  let running: Promise<void> | null = null;
  let obtained: Session | null = null;

  const run = async (): Promise<void> => {
    const input = captured!;
    if (input.kind === "error") throw new Error(input.message);
    const current = actions.current();
    if (input.kind === "ticket" && current !== null) throw new Error(copy.accounts.signInOtherAccount);
    if (obtained === null) {
      if (input.kind === "ticket") obtained = await actions.choose(input.ticket);
      else if (input.flow === "oauth") obtained = await actions.validate(input.token);
      else obtained = await actions.redeem(input.token, current === null);
    }
    const session = obtained;
    if (current !== null && !sameAccount(current, session)) {
      obtained = null;
      actions.discard(session);
      throw new Error(copy.accounts.signInOtherAccount);
    }
    await actions.save(session);
    done = true;
  };

  return () => {
    if (done) return Promise.resolve();
    if (!running) {
      const attempt = run().finally(() => {
        if (running === attempt) running = null;
      });
      running = attempt;
    }
    return running;
  };
}
