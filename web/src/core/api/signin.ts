// Getting in: the sign-in endpoints and the settling of a sign-in answer into a session.
import { currentAttribution, currentJoinToken } from "../session/attribution";
import { copy, getLanguage } from "../../copy";
import { request } from "./request";
import { requestBase } from "./config";
import { companyAsker, entryHandler, holdOthers } from "../session/vault";
import { parseSignIns, sameSignIn, sessionOf } from "../records/sign-ins";
import type {
  CompanyCreated,
  CompanyOption,
  DesktopChallenge,
  DesktopProof,
  NewCompanyInput,
  OAuthProvider,
  Providers,
  Session,
  VerifiedEntry,
} from "./types";

const post = (body: unknown): { method: string; body: string } => ({ method: "POST", body: JSON.stringify(body) });

/** What the page was opened with (first-touch attribution, a team join token); read when a request is built. */
export interface SignInContext {
  attribution: () => object | null;
  joinToken: () => string | null;
}

const pageContext: SignInContext = { attribution: currentAttribution, joinToken: currentJoinToken };
let context: SignInContext = pageContext;

/** Tests replace what the page was opened with; call with nothing to read the page's own again. */
export function setSignInContext(next?: Partial<SignInContext>): void {
  context = { ...pageContext, ...next };
}

const PROVIDERS: readonly OAuthProvider[] = ["google", "microsoft"];

export function signInProviders(): Promise<Providers> {
  return request<Providers>("/auth/providers");
}

/** The address that starts a provider sign-in in the system browser. Only the known providers. */
export function oauthUrl(provider: OAuthProvider): string {
  if (!PROVIDERS.includes(provider)) throw new Error(copy.err.generic);
  return `${requestBase()}/auth/${provider}?chooser=1`;
}

export function createCompany(input: NewCompanyInput): Promise<CompanyCreated> {
  const body: Record<string, unknown> = { ...input, language: getLanguage() };
  const attribution = context.attribution();
  if (attribution) body.attribution = attribution;
  return request<CompanyCreated>("/companies", post(body));
}

export function requestSignIn(email: string, desktop?: DesktopChallenge): Promise<{ sent: boolean }> {
  const body: Record<string, unknown> = { email };
  if (desktop) body.desktop = { challenge: desktop.challenge, state: desktop.state };
  body.entry = true;
  body.language = getLanguage();
  const attribution = context.attribution();
  if (attribution) body.attribution = attribution;
  const join = context.joinToken();
  if (join) body.join = join;
  return request("/auth/link", post(body));
}

export function draftMap(description: string): Promise<{ subjects: { name: string; group: string | null }[] }> {
  return request("/setup/draft-map", post({ description }));
}

export function authorizeVerifiedCreation(
  ticket: string,
  desktop?: DesktopProof,
): Promise<{ ownerVerificationToken: string; email: string; expiresAt: string }> {
  const body: Record<string, unknown> = { ticket };
  if (desktop) body.desktop = desktop;
  return request("/auth/entry/create", post(body));
}

export async function validateSignInSession(token: string): Promise<Session> {
  return sessionAnswer(await request<unknown>("/auth/session", {}, token));
}

export async function signOut(token: string, signal?: AbortSignal): Promise<void> {
  await request("/auth/signout", { method: "POST", signal }, token);
}

// ---------------------------------------------------------------------------------------------------------------
// Settling a sign-in answer

type Answer = Record<string, unknown>;

function isObject(value: unknown): value is Answer {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function isSessionShape(value: Answer): boolean {
  const filled = (x: unknown) => typeof x === "string" && x !== "";
  return (
    filled(value.token) && filled(value.companyId) && filled(value.personId) && typeof value.expiresAt === "string"
  );
}

// A session answer that is not a session must never reach the vault.
function sessionAnswer(value: unknown): Session {
  if (!isObject(value) || !isSessionShape(value)) throw new Error(copy.err.generic);
  return sessionOf(value as unknown as Session);
}

function expired(): Error {
  return new Error(copy.core.signInExpiredCode);
}

/** Takes the answer's other companies into `pendingOthers` and gives the session itself. */
function keepOthers(value: unknown): Session {
  const session = sessionAnswer(value);
  const others = isObject(value) && Array.isArray(value.others) ? value.others : [];
  const named = others.map((other) =>
    isObject(other) ? { ...other, companyName: typeof other.name === "string" ? other.name : undefined } : other,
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
  const answer = isObject(result) ? result : {};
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
  const body: Record<string, unknown> = { ticket, companyId: choice.companyId };
  if (desktop) body.desktop = desktop;
  if (addOthers) body.others = true;
  return keepOthers(await request<unknown>("/auth/choose", post(body)));
}

const SIX_DIGITS = /^\d{6}$/;

/** Redeems a typed code (with the e-mail address) or a link token. */
export async function redeemSignIn(
  token: string,
  email?: string,
  desktop?: DesktopProof,
  chooser = true,
): Promise<Session> {
  const typedCode = typeof email === "string" && email !== "" && SIX_DIGITS.test(token);
  const body: Record<string, unknown> = typedCode ? { email, code: token } : { token };
  if (desktop) body.desktop = desktop;
  if (chooser) body.chooser = true;
  const result = await request<unknown>("/auth/redeem", post(body));
  return settleSignIn(result, desktop, typedCode || desktop !== undefined, chooser);
}

/** A provider sign-in for an address on several companies arrives with only the ticket. */
export async function chooseSignIn(ticket: string): Promise<Session> {
  return settleSignIn(await request<unknown>("/auth/choose", post({ ticket })));
}

export async function openVerifiedCompany(
  ticket: string,
  companyId: string,
  desktop?: DesktopProof,
  addOthers = false,
): Promise<Session> {
  const body: Record<string, unknown> = { ticket, companyId };
  if (desktop) body.desktop = desktop;
  if (addOthers) body.others = true;
  return keepOthers(await request<unknown>("/auth/choose", post(body)));
}
