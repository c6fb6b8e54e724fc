// The device's sign-ins: one current session and a list of up to five, kept in the OS credential vault through
// the shell's session commands. Every write is read back and compared before memory changes. There is no page
// storage fallback: without the shell the vault refuses.
import { utf8Length } from "@orvanet/shared";
import { hostBridge, invoke, refusalText, type InvokeArgs } from "../../shell/bridge";
import type { CommandAnswer, CommandArgs } from "../../shell/commands";
import { copy } from "../../copy";
import { migrateSecureValue } from "../persist/secure-migration";
import { apiBase } from "../api/config";
import { revoke } from "../api/request";
import type { CompanyAsker, VerifiedEntryHandler } from "../api/types";
import {
  MAX_SIGN_INS,
  SESSION_VALUE_MAX_BYTES,
  cleanCompanyName,
  parseSignIns,
  sameSignIn,
  sessionOf,
  signInOf,
  validSession,
  type Session,
  type SignIn,
} from "../records/sign-ins";

/** How long an errand to add another company may last before the next start resumes a held company. */
export const ADDING_MS = 20 * 60 * 1000;
export const LEGACY_SESSION_KEY = "orvanet.session";
export const ADDING_KEY = "orvanet.adding";

export const currentNamespace = (): string => apiBase;
export const signInsNamespace = (): string => `${apiBase}#sign-ins-v1`;

// ---------------------------------------------------------------------------------------------------------------
// The shell's session commands

export interface SessionCommands {
  read(namespace: string): Promise<string | null>;
  write(namespace: string, value: string): Promise<void>;
  remove(namespace: string): Promise<void>;
}

type SessionCommand = "secure_session_read" | "secure_session_write" | "secure_session_delete";

/** The one wrapper of the session commands: no shell and a refusal both reject with an Error holding one sentence. */
export async function sessionCommand<C extends SessionCommand>(
  command: C,
  args: CommandArgs<C>,
): Promise<CommandAnswer<C>> {
  const bridge = hostBridge();
  if (!bridge) throw new Error(copy.core.secureSessionUnavailable);
  try {
    return await invoke(bridge, command, ...([args] as InvokeArgs<C>));
  } catch (reason) {
    throw new Error(refusalText(reason));
  }
}

const shellCommands: SessionCommands = {
  async read(namespace) {
    const value = await sessionCommand("secure_session_read", { namespace });
    return typeof value === "string" ? value : null;
  },
  async write(namespace, value) {
    await sessionCommand("secure_session_write", { namespace, value });
  },
  async remove(namespace) {
    await sessionCommand("secure_session_delete", { namespace });
  },
};

type CacheClearer = () => void;

interface VaultDeps {
  commands: SessionCommands;
  now: () => number;
  /** The per-account caches that must not outlive a change of the current session. */
  clearers: CacheClearer[];
}

const deps: VaultDeps = { commands: shellCommands, now: () => Date.now(), clearers: [] };

/** Registers a cache of per-account data that is emptied on every change of the current session. */
export function clearOnSessionChange(clear: CacheClearer): () => void {
  deps.clearers.push(clear);
  return () => {
    const at = deps.clearers.indexOf(clear);
    if (at >= 0) deps.clearers.splice(at, 1);
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Page storage, for the legacy session key and the errand clock only

function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function pageRemove(key: string): void {
  try {
    pageStorage()?.removeItem(key);
  } catch {
    // Page storage that refuses changes nothing that matters here.
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Module state

let sessionCache: Session | null = null;
let signInsCache: SignIn[] = [];
const pendingOthers = new Map<string, SignIn[]>();
let askCompany: CompanyAsker | null = null;
let verifiedEntryHandler: VerifiedEntryHandler | null = null;

/** Forgets everything in memory (tests; a page reload does the same). */
export function resetVault(): void {
  sessionCache = null;
  signInsCache = [];
  pendingOthers.clear();
  askCompany = null;
  verifiedEntryHandler = null;
}

export function loadSession(): Session | null {
  return sessionCache;
}

export function signIns(): SignIn[] {
  const list = signInsCache;
  const current = sessionCache;
  if (!current) return list.map((entry) => ({ ...entry }));
  const mine = list.find((entry) => sameSignIn(entry, current));
  const first: SignIn = { ...current };
  if (mine?.companyName !== undefined) first.companyName = mine.companyName;
  return [first, ...list.filter((entry) => !sameSignIn(entry, current)).map((entry) => ({ ...entry }))].slice(
    0,
    MAX_SIGN_INS,
  );
}

export function onCompanyChoice(ask: CompanyAsker | null): void {
  askCompany = ask;
}

export function onVerifiedEntry(handler: VerifiedEntryHandler | null): void {
  verifiedEntryHandler = handler;
}

export function companyAsker(): CompanyAsker | null {
  return askCompany;
}

export function entryHandler(): VerifiedEntryHandler | null {
  return verifiedEntryHandler;
}

/** Holds the other companies' sessions minted with a session until it is kept or discarded. */
export function holdOthers(token: string, others: SignIn[]): void {
  if (others.length > 0) pendingOthers.set(token, others);
}

// ---------------------------------------------------------------------------------------------------------------
// Verified writes

async function verifiedWrite(namespace: string, value: string | null): Promise<void> {
  if (value === null) await deps.commands.remove(namespace);
  else await deps.commands.write(namespace, value);
  const read = await deps.commands.read(namespace);
  if (read !== value) throw new Error(copy.core.secureStorageFailed);
}

async function writeCurrent(session: Session | null): Promise<void> {
  for (const clear of [...deps.clearers]) {
    try {
      clear();
    } catch {
      // A cache that fails to empty must not keep the account change from being stored.
    }
  }
  if (session !== null) pageRemove(ADDING_KEY);
  const kept = session === null ? null : sessionOf(session);
  await verifiedWrite(currentNamespace(), kept === null ? null : JSON.stringify(kept));
  sessionCache = kept;
  pageRemove(LEGACY_SESSION_KEY);
}

function signInsValue(list: SignIn[], currentIsEmpty: boolean): string | null {
  const entries = list.slice(0, MAX_SIGN_INS).map(signInOf);
  if (entries.length > 1 || (entries.length === 1 && currentIsEmpty)) return JSON.stringify(entries);
  return null;
}

function fitsVault(value: string | null): boolean {
  return value === null || utf8Length(value) <= SESSION_VALUE_MAX_BYTES;
}

async function writeSignIns(list: SignIn[], currentIsEmpty = false): Promise<void> {
  const value = signInsValue(list, currentIsEmpty);
  // Refused here with a sentence of our own, before anything is written, rather than by the shell half-way.
  if (!fitsVault(value)) throw new Error(copy.companies.vaultFull);
  await verifiedWrite(signInsNamespace(), value);
  signInsCache = parseSignIns(value, deps.now());
}

// ---------------------------------------------------------------------------------------------------------------
// Operations

/** At start, before anything reads a session. A locked vault fails the whole call. */
export async function bootstrapSession(): Promise<void> {
  const namespace = currentNamespace();
  const opening = migrateSecureValue({
    read: () => deps.commands.read(namespace),
    write: (value) => deps.commands.write(namespace, value),
    legacy: () => {
      try {
        return pageStorage()?.getItem(LEGACY_SESSION_KEY) ?? null;
      } catch {
        return null;
      }
    },
    removeLegacy: () => pageRemove(LEGACY_SESSION_KEY),
    validate: validSession,
  });
  // The list is asked for right behind the session, so the shell answers both without waiting on the page in
  // between; a failed session read still fails the call first.
  const listRead = deps.commands.read(signInsNamespace());
  listRead.catch(() => {});
  const text = await opening;
  const list = await listRead;
  sessionCache = text !== null ? sessionOf(JSON.parse(text) as Session) : null;
  signInsCache = parseSignIns(list, deps.now());
}

/** Revokes a session this device is not going to keep, and the others minted with it. Never awaited. */
export function discardSession(token: string): void {
  revoke(token);
  for (const other of pendingOthers.get(token) ?? []) revoke(other.token);
  pendingOthers.delete(token);
}

/** Makes a session current (a sign-in), or with null signs out of the current company. */
export async function saveSession(session: Session | null): Promise<void> {
  const current = loadSession();
  const list = signIns();
  if (session === null) {
    if (current)
      await writeSignIns(
        list.filter((entry) => !sameSignIn(entry, current)),
        true,
      );
    await writeCurrent(null);
    return;
  }

  const known = list.find((entry) => sameSignIn(entry, session));
  if (!known && list.length >= MAX_SIGN_INS) {
    discardSession(session.token);
    throw new Error(copy.companies.full(MAX_SIGN_INS));
  }
  const first: SignIn = sessionOf(session);
  if (known?.companyName !== undefined) first.companyName = known.companyName;
  const next: SignIn[] = [first, ...list.filter((entry) => !sameSignIn(entry, session))];
  if (!fitsVault(signInsValue(next, false))) {
    discardSession(session.token);
    throw new Error(copy.companies.vaultFull);
  }

  const others = pendingOthers.get(session.token) ?? [];
  pendingOthers.delete(session.token);
  const replaced: string[] = known && known.token !== session.token ? [known.token] : [];
  const unfit: string[] = [];
  for (const other of others) {
    const at = next.findIndex((entry) => sameSignIn(entry, other));
    if (at >= 0) {
      const held = next[at]!;
      const entry: SignIn = sessionOf(other);
      const name = other.companyName ?? held.companyName;
      if (name !== undefined) entry.companyName = name;
      const trial = [...next];
      trial[at] = entry;
      if (!fitsVault(signInsValue(trial, false))) {
        unfit.push(other.token);
        continue;
      }
      next[at] = entry;
      if (held.token !== other.token) replaced.push(held.token);
    } else if (next.length < MAX_SIGN_INS && fitsVault(signInsValue([...next, other], false))) {
      next.push(other);
    } else {
      unfit.push(other.token);
    }
  }

  // Back in a company the device had stepped out of, the list is the only place its sign-in is held until the
  // current slot takes the new one: it stays, even as a list of one, until that write is done.
  const stepOut = current === null && list.length > 0;
  try {
    await writeSignIns(next, stepOut);
  } catch (error) {
    for (const other of others) revoke(other.token);
    throw error;
  }

  const kept = new Set(signInsCache.map((entry) => entry.token));
  const storedAll = next.length < 2 || next.every((entry) => kept.has(entry.token));
  for (const token of unfit) revoke(token);
  if (!storedAll) {
    for (const other of others) if (!kept.has(other.token)) revoke(other.token);
  }
  // A replaced token is revoked only once its replacement is kept. The one in the current slot is replaced
  // only by the write below; revoking it first would leave a revoked token as the only copy if that write failed.
  const currentToken = current?.token;
  const afterCurrent = storedAll ? replaced.filter((token) => token === currentToken) : [];
  if (storedAll) for (const token of replaced) if (token !== currentToken) revoke(token);
  await writeCurrent(session);
  for (const token of afterCurrent) revoke(token);
  // A list of one beside the current slot says nothing more; it goes, and should that fail it is read as the same
  // sign-in until the next change of the list.
  if (stepOut && next.length === 1) await writeSignIns(next).catch(() => {});
}

/** Makes a held sign-in current: the one matching `target`, else the first. False when there is none. */
export async function resumeSignIn(target?: Pick<Session, "companyId" | "personId"> | null): Promise<boolean> {
  const list = signIns();
  const entry = (target ? list.find((e) => sameSignIn(e, target)) : undefined) ?? list[0];
  if (!entry) return false;
  // Current first: if interrupted, the sign-in is in one place or both, never neither.
  await writeCurrent(sessionOf(entry));
  await writeSignIns([entry, ...list.filter((e) => !sameSignIn(e, entry))]);
  return true;
}

/** Steps out of the current company, without signing out of it, so that another can be added. */
export async function parkSession(companyName?: string): Promise<void> {
  const list = signIns();
  const name = cleanCompanyName(companyName);
  // The first entry is the current company only while one is current; a name never lands on another.
  const named =
    name !== undefined && list.length > 0 && loadSession() !== null
      ? [{ ...list[0]!, companyName: name }, ...list.slice(1)]
      : list;
  await writeSignIns(named, true);
  await writeCurrent(null);
  try {
    pageStorage()?.setItem(ADDING_KEY, String(deps.now()));
  } catch {
    // Without the clock the errand simply ends at the next start.
  }
}

/** At start: an errand to add a company that was abandoned goes back to a company the device holds. */
export async function resumeIfAbandoned(now: number = deps.now()): Promise<void> {
  if (loadSession() !== null || signIns().length === 0) return;
  let started: number;
  try {
    started = Number(pageStorage()?.getItem(ADDING_KEY) ?? 0);
  } catch {
    started = NaN;
  }
  if (Number.isFinite(started) && started <= now && now - started < ADDING_MS) return;
  await resumeSignIn();
}

/** A sign-in that is not the current one has ended: remove it from the list. */
export async function dropSignIn(gone: Pick<Session, "companyId" | "personId">): Promise<void> {
  const current = loadSession();
  if (sameSignIn(current, gone)) return;
  const list = signIns();
  if (!list.some((entry) => sameSignIn(entry, gone))) return;
  // Whether the current slot is empty decides whether a list of one is kept: with no company current, a list
  // of one is the device's only copy of that sign-in.
  await writeSignIns(
    list.filter((entry) => !sameSignIn(entry, gone)),
    current === null,
  );
}

/** Remembers what the current company is called, for the company menu. */
export async function nameCurrentSignIn(companyName: string): Promise<void> {
  const current = loadSession();
  const name = cleanCompanyName(companyName);
  const list = signIns();
  if (!current || name === undefined || list.length < 2 || list[0]!.companyName === name) return;
  await writeSignIns([{ ...current, companyName: name }, ...list.slice(1)]);
}
