// Settling what the service answers to a sign-in into the session the vault keeps: an entry goes to its flow,
// a choice of companies to the asker, and the other companies minted with a session are held beside it.
import { isRecord } from "@orvanet/shared";
import { copy } from "../../copy";
import { chooseAnswer, redeemAnswer, sessionAnswer, typedCode } from "../api/signin";
import type { CompanyOption, DesktopProof, VerifiedEntry } from "../api/types";
import { parseSignIns, sameSignIn, type Session } from "../records/sign-ins";
import { companyAsker, entryHandler, holdOthers } from "./vault";

function expired(): Error {
  return new Error(copy.core.signInExpiredCode);
}

/** Takes the answer's other companies into `pendingOthers` and gives the session itself. */
function keepOthers(value: unknown): Session {
  const session = sessionAnswer(value);
  const others = isRecord(value) && Array.isArray(value.others) ? value.others : [];
  const named = others.map((other) =>
    isRecord(other) ? { ...other, companyName: typeof other.name === "string" ? other.name : undefined } : other,
  );
  const held = parseSignIns(JSON.stringify(named)).filter((entry) => !sameSignIn(entry, session));
  holdOthers(session.token, held);
  return session;
}

function options(value: unknown): CompanyOption[] {
  return Array.isArray(value) ? (value as CompanyOption[]) : [];
}

export async function settleSignIn(
  result: unknown,
  desktop?: DesktopProof,
  startedHere = false,
  allowEntry = true,
): Promise<Session> {
  const answer = isRecord(result) ? result : {};
  if (answer.entry === true) {
    const handler = entryHandler();
    if (!allowEntry || !handler) throw expired();
    return handler({ ...(answer as unknown as VerifiedEntry), startedHere }, desktop);
  }
  if (!Array.isArray(answer.choose)) return sessionAnswer(result);
  const ask = companyAsker();
  if (!ask) throw expired();
  const ticket = String(answer.ticket ?? "");
  const choice = await ask({
    choose: options(answer.choose),
    ticket,
    expiresAt: String(answer.expiresAt ?? ""),
    startedHere,
  });
  // A link from an e-mail or a provider return could be a stranger's: only a sign-in begun here may bring
  // several of the person's companies onto this device.
  const addOthers = choice.addOthers === true && startedHere;
  return keepOthers(await chooseAnswer(ticket, choice.companyId, desktop, addOthers));
}

/** Redeems a typed code (with the e-mail address) or a link token. */
export async function redeemSignIn(
  token: string,
  email?: string,
  desktop?: DesktopProof,
  chooser = true,
): Promise<Session> {
  const result = await redeemAnswer(token, email, desktop, chooser);
  return settleSignIn(result, desktop, typedCode(token, email) || desktop !== undefined, chooser);
}

/** A provider sign-in for an address on several companies arrives with only the ticket. */
export async function chooseSignIn(ticket: string): Promise<Session> {
  return settleSignIn(await chooseAnswer(ticket));
}

export async function openVerifiedCompany(
  ticket: string,
  companyId: string,
  desktop?: DesktopProof,
  addOthers = false,
): Promise<Session> {
  return keepOthers(await chooseAnswer(ticket, companyId, desktop, addOthers));
}
