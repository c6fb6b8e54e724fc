// The one way the controller changes account: stop synchronisation, save, change the device's current sign-in,
// reload. A page never holds two accounts' data. While a change runs the page takes no input: anything done
// between the save and the reload would be lost.
import { copy } from "../../copy";

export type AccountTarget = { companyId: string; personId: string };
export type AccountChange =
  { kind: "signout" } | { kind: "add" } | { kind: "create" } | { kind: "switch"; target: AccountTarget };

export const SIGN_OUT_LIMIT_MS = 3000;
export const CREATE_COMPANY_KEY = "orvanet.create-company";

interface HeldSignIn {
  token: string;
  companyId: string;
  personId: string;
}

export interface ChangeAccountDeps {
  privacyCleanupPending(): boolean;
  stopSync(): void;
  startSync(): void;
  /** An awaited save of the record. */
  save(): Promise<void>;
  companyName(): string | null;
  session(): HeldSignIn | null;
  signIns(): HeldSignIn[];
  maxSignIns: number;
  resumeSignIn(target?: AccountTarget): Promise<boolean>;
  parkSession(companyName?: string): Promise<void>;
  clearSession(): Promise<void>;
  signOut(token: string, signal: AbortSignal): Promise<void>;
  forgetMobilePush(): Promise<void>;
  markCreateCompany(): void;
  reload(): void;
  /** Makes the page take no input; returns the function that gives it back. */
  freeze(): () => void;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(timer: unknown): void;
}

// The service is told within the limit or not at all: a hanging request must not keep the person in.
async function signOutWithin(deps: ChangeAccountDeps, token: string): Promise<void> {
  const abort = new AbortController();
  let timer: unknown;
  const limit = new Promise<void>((resolve) => {
    timer = deps.setTimer(() => {
      abort.abort();
      resolve();
    }, SIGN_OUT_LIMIT_MS);
  });
  const tell = (async () => {
    await deps.forgetMobilePush().catch(() => {});
    await deps.signOut(token, abort.signal).catch(() => {});
  })();
  await Promise.race([tell, limit]);
  deps.clearTimer(timer);
}

const sameAccount = (a: AccountTarget, b: AccountTarget) => a.companyId === b.companyId && a.personId === b.personId;

/** Resolves never (the page reloads) or rejects with a readable error, with the current account kept. */
export async function changeAccount(change: AccountChange, deps: ChangeAccountDeps): Promise<never> {
  const cleaning = deps.privacyCleanupPending();
  // Sign-out is never held back by the cleanup: it does the cleanup's writes itself below.
  if (cleaning && change.kind !== "signout") throw new Error(copy.shell.privacyCleanup);
  const thaw = deps.freeze();
  deps.stopSync();
  try {
    await deps.save();
    // Twice, as the cleanup does: the first write turns the older copy into the backup, the second replaces it.
    if (cleaning) await deps.save();
    switch (change.kind) {
      case "switch": {
        if (!deps.signIns().some((held) => sameAccount(held, change.target))) {
          throw new Error(copy.shell.companySignedOut);
        }
        if (!(await deps.resumeSignIn(change.target))) throw new Error(copy.shell.companySignedOut);
        break;
      }
      case "add":
      case "create": {
        if (deps.signIns().length >= deps.maxSignIns) throw new Error(copy.companies.full(deps.maxSignIns));
        await deps.parkSession(deps.companyName() ?? undefined);
        if (change.kind === "create") deps.markCreateCompany();
        break;
      }
      case "signout": {
        const session = deps.session();
        if (session) {
          await signOutWithin(deps, session.token);
          await deps.clearSession();
          // The sign-out is stored: a failure to open the next company ends on the sign-in screen instead.
          await deps.resumeSignIn().catch(() => false);
        }
        break;
      }
    }
  } catch (error) {
    deps.startSync();
    thaw();
    throw error instanceof Error ? error : new Error(copy.err.generic);
  }
  deps.reload();
  return new Promise<never>(() => {});
}
