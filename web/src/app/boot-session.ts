// Opening the session at boot: the language, the sign-ins from the credential vault, an abandoned company
// errand, a company named by a link, a pending desktop sign-in, the sign-in return and the workspace scope.
// One shared run per page; a failed run is forgotten so that "Try again" starts again from the first step.
import { apiBase, connectedOnly } from "../core/api";
import { bootstrapSession, loadSession, resumeIfAbandoned, resumeSignIn, signIns } from "../core/session";
import { readyLanguage } from "../copy";
import { desktopSignIn } from "../core/session/desktop-sign-in";
import { linkedCompany } from "./links/item-link";
import { configureWorkspace } from "../core/persist";
import { platform } from "../shell/platform";
import { linkedReviewCompany } from "./links/review-link";
import { workspaceScope } from "../core/persist/workspace-storage";

/** Session storage: "1" while a person who left the operator console to sign in should go back to it. */
export const STAFF_RETURN = "orvanet.staff-return";

let runSignInReturn: () => Promise<void> = () => Promise.resolve();
let readAhead: () => void = () => {};

/** What the boot reads ahead once the vault's entries are in (the record of the sign-in it holds). */
export function setReadAhead(read: () => void): void {
  readAhead = read;
}

/** The boot hands over the runner of the sign-in return it captured. */
export function setSignInReturnRunner(runner: () => Promise<void>): void {
  runSignInReturn = runner;
}

function localStore(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

function linkedCompanyId(): string | null {
  const storage = localStore();
  if (!storage) return null;
  try {
    const company = linkedReviewCompany(apiBase, storage);
    if (company) return company;
  } catch {
    // Counts as no review link.
  }
  try {
    return linkedCompany(apiBase, storage);
  } catch {
    return null;
  }
}

/** Makes the company a link names current, when the device holds a sign-in for it and another one is open. */
export async function openLinkedCompany(): Promise<void> {
  const company = linkedCompanyId();
  const session = loadSession();
  if (!company || !session || session.companyId === company) return;
  const held = signIns().find((entry) => entry.companyId === company);
  if (held) await resumeSignIn(held);
}

async function openSteps(): Promise<void> {
  await readyLanguage();
  await bootstrapSession();
  readAhead();
  readAhead = () => {};
  await resumeIfAbandoned();
  await openLinkedCompany();
  if (platform.isDesktop && loadSession() === null) await desktopSignIn.restore();
  await runSignInReturn();
  await openLinkedCompany();
  configureWorkspace(workspaceScope(apiBase, loadSession(), connectedOnly));
}

let opening: Promise<void> | null = null;

export function openSession(): Promise<void> {
  if (!opening) {
    const run = openSteps();
    opening = run;
    run.catch(() => {
      if (opening === run) opening = null;
    });
  }
  return opening;
}
