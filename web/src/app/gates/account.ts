// `changeAccount` wired to this page: the store, the synchronisation engine, the record's save, the session
// vault and the reload. One change at a time: a second call while one runs shares it.
import { signOut } from "../../core/api";
import { MAX_SIGN_INS, loadSession, parkSession, resumeSignIn, saveSession, signIns } from "../../core/session";
import { CREATE_COMPANY_KEY, writeTabKey } from "../../core/session/first-request";
import type { Store } from "../../core/state";
import { changeAccount, type AccountChange } from "./change-account";
import { freezePage } from "./freeze";

export type { AccountChange, AccountTarget } from "./change-account";

export interface AccountChangeWiring {
  store: Store;
  /** The running synchronisation engine, when there is one. */
  sync: () => { start(): void; stop(): void } | null;
  save: () => Promise<void>;
  reload: () => void;
  /** The session vault, as the controller's dependencies give it. */
  vault?: {
    loadSession: typeof loadSession;
    saveSession: typeof saveSession;
    resumeSignIn: typeof resumeSignIn;
    signIns: typeof signIns;
  };
}

export function accountChanger(wiring: AccountChangeWiring): (change: AccountChange) => Promise<never> {
  let running: Promise<never> | null = null;
  const vault = wiring.vault ?? { loadSession, saveSession, resumeSignIn, signIns };
  return (change) => {
    if (running) return running;
    const run = changeAccount(change, {
      privacyCleanupPending: () => wiring.store.get().privacyCleanupPending === true,
      stopSync: () => wiring.sync()?.stop(),
      startSync: () => wiring.sync()?.start(),
      save: wiring.save,
      companyName: () => wiring.store.get().companyName,
      session: vault.loadSession,
      signIns: vault.signIns,
      maxSignIns: MAX_SIGN_INS,
      resumeSignIn: (target) => vault.resumeSignIn(target),
      parkSession: (name) => parkSession(name),
      clearSession: () => vault.saveSession(null),
      signOut: (token, signal) => signOut(token, signal),
      // The phone push module loads apart from the page, as at start.
      forgetMobilePush: () => import("../host/mobile-push").then((push) => push.forgetMobilePush(vault.loadSession())),
      markCreateCompany: () => writeTabKey(CREATE_COMPANY_KEY, "1"),
      reload: wiring.reload,
      freeze: () => freezePage(),
      setTimer: (run, ms) => setTimeout(run, ms),
      clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
    });
    running = run;
    run.catch(() => {
      running = null;
    });
    return run;
  };
}
