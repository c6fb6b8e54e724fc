// Getting in: the sign-in endpoints. What their answers settle into is core/session's business.
import { copy, getLanguage } from "../../copy";
import { request } from "./request";
import { requestBase } from "./config";
import { isSession, sessionOf, type Session } from "../records/sign-ins";
import {
  OAUTH_PROVIDERS,
  type CompanyCreated,
  type DesktopChallenge,
  type DesktopProof,
  type NewCompanyInput,
  type OAuthProvider,
  type Providers,
} from "./types";

const post = (body: unknown): { method: string; body: string } => ({ method: "POST", body: JSON.stringify(body) });

/** What the page was opened with (first-touch attribution, a team join token); read when a request is built. */
export interface SignInContext {
  attribution: () => object | null;
  joinToken: () => string | null;
}

const noContext: SignInContext = { attribution: () => null, joinToken: () => null };
let context: SignInContext = noContext;

/** The boot hands in what the page was opened with; with nothing, requests carry neither. */
export function setSignInContext(next?: Partial<SignInContext>): void {
  context = { ...noContext, ...next };
}

export function signInProviders(): Promise<Providers> {
  return request<Providers>("/auth/providers");
}

/** The address that starts a provider sign-in in the system browser. Only the known providers. */
export function oauthUrl(provider: OAuthProvider): string {
  if (!OAUTH_PROVIDERS.includes(provider)) throw new Error(copy.err.generic);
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

// A session answer that is not a session must never reach the vault.
export function sessionAnswer(value: unknown): Session {
  if (!isSession(value)) throw new Error(copy.err.generic);
  return sessionOf(value);
}

const SIX_DIGITS = /^\d{6}$/;

/** Whether what is redeemed is a code typed here with its e-mail address, rather than a link token. */
export function typedCode(token: string, email?: string): boolean {
  return typeof email === "string" && email !== "" && SIX_DIGITS.test(token);
}

/** The service's answer, not yet settled, to a typed code (with the e-mail address) or a link token. */
export function redeemAnswer(token: string, email?: string, desktop?: DesktopProof, chooser = true): Promise<unknown> {
  const body: Record<string, unknown> = typedCode(token, email) ? { email, code: token } : { token };
  if (desktop) body.desktop = desktop;
  if (chooser) body.chooser = true;
  return request<unknown>("/auth/redeem", post(body));
}

/** The service's answer, not yet settled, to a sign-in ticket and, once chosen, its company. */
export function chooseAnswer(
  ticket: string,
  companyId?: string,
  desktop?: DesktopProof,
  addOthers = false,
): Promise<unknown> {
  const body: Record<string, unknown> = { ticket };
  if (companyId !== undefined) body.companyId = companyId;
  if (desktop) body.desktop = desktop;
  if (addOthers) body.others = true;
  return request<unknown>("/auth/choose", post(body));
}
