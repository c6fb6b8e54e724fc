// The boot script: applies the theme, takes every link parameter out of the address before anything can render
// or send it, installs the window-wide guards and renders the boot root, which opens the session.
import "./styles/base.css";

import { lazy, StrictMode, Suspense } from "react";
import { createRoot } from "react-dom/client";
import { replaceAddress } from "./shell/address";
import { apiBase, setSignInContext, validateSignInSession } from "./core/api";
import {
  chooseSignIn,
  clearOnSessionChange,
  discardSession,
  loadSession,
  onCompanyChoice,
  onVerifiedEntry,
  redeemSignIn,
  saveSession,
} from "./core/session";
import { clearWebsitePreviewCache } from "./core/caches/website-previews";
import { captureAttribution, currentAttribution, currentJoinToken } from "./core/session/attribution";
import { setSignInReturnRunner } from "./app/boot-session";
import { BootRoot, routeOf } from "./app/BootRoot";
import { captureSlackClaim } from "./core/session/connections";
import { captureDesktopHandoff } from "./core/session/desktop-sign-in";
import { installFileDropGuard } from "./app/host/file-drop-guard";
import { captureItemLink, clearItemLink, pendingItemLink } from "./app/links/item-link";
import { captureTake } from "./app/links/take";
import { captureReviewLink } from "./app/links/review-link";
import { captureSignInReturn, signInReturnRunner, type SignInReturn } from "./app/links/sign-in-return";
import { installStaleBundleReload } from "./app/host/stale-bundle";
import { initializeTheme } from "./shell/theme";
import type { CompanyAnswer, DesktopProof, SignInChoice, VerifiedEntry } from "./core/api";
// The hand-off page is the whole first screen when it shows.
import { DesktopSignInHandoff } from "./screens/sign-in/DesktopSignInHandoff";
import { accountKey } from "./core/records/accounts";

const OPEN_TARGET = "orvanet.open-target";

// The sign-in flows load apart from the boot: their dialogs draw nothing until a question is asked, and a
// question waits in its slot until its screen is there.
const signInFlows = () => import("./screens/sign-in");
// A part that does not load draws nothing (its question fails with the load's error) rather than take the page down.
const nothing = () => null;
const CompanyChoice = lazy(() =>
  signInFlows().then(
    (m) => ({ default: m?.CompanyChoice ?? nothing }),
    () => ({ default: nothing }),
  ),
);
const VerifiedEntryFlow = lazy(() =>
  signInFlows().then(
    (m) => ({ default: m?.VerifiedEntryFlow ?? nothing }),
    () => ({ default: nothing }),
  ),
);
const askWhichCompany = (choice: SignInChoice): Promise<CompanyAnswer> =>
  signInFlows().then((m) => m.askWhichCompany(choice));
const handleVerifiedEntry = (entry: VerifiedEntry, desktop?: DesktopProof) =>
  signInFlows().then((m) => m.handleVerifiedEntry(entry, desktop));

function boot(): void {
  // The sign-in questions are answered by their screens.
  onCompanyChoice(askWhichCompany);
  onVerifiedEntry(handleVerifiedEntry);
  // Nothing fetched for one account outlives a change of account.
  clearOnSessionChange(clearWebsitePreviewCache);
  const route = routeOf(window.location.pathname);
  captureAttribution();
  setSignInContext({
    attribution: () => currentAttribution() as Record<string, unknown> | null,
    joinToken: currentJoinToken,
  });
  initializeTheme();

  const container = document.getElementById("root");
  if (!container) throw new Error("No #root element.");

  // A fresh review link replaces an older item link of the same account.
  try {
    if (captureReviewLink(window.location.href, apiBase, window.localStorage, replaceAddress)) {
      const session = loadSession();
      const account = session ? accountKey(session.companyId, session.personId) : null;
      const older = pendingItemLink(apiBase, account, window.localStorage);
      if (older) clearItemLink(window.localStorage, older);
    }
  } catch {
    // Blocked storage or a malformed address: the boot goes on without it.
  }
  try {
    captureItemLink(window.location.href, apiBase, window.localStorage, replaceAddress);
    window.sessionStorage.removeItem(OPEN_TARGET);
  } catch {
    // As above.
  }
  captureTake(window.location.href, replaceAddress);
  captureSlackClaim();
  const handoff = captureDesktopHandoff();
  let signInReturn: SignInReturn | null = null;
  try {
    signInReturn = captureSignInReturn(window.location.href, replaceAddress);
  } catch {
    signInReturn = null;
  }
  setSignInReturnRunner(
    signInReturnRunner(signInReturn, {
      redeem: (token, mayAskCompany) => redeemSignIn(token, undefined, undefined, mayAskCompany),
      validate: validateSignInSession,
      choose: chooseSignIn,
      current: loadSession,
      save: saveSession,
      discard: (session) => discardSession(session.token),
    }),
  );
  installFileDropGuard();
  installStaleBundleReload();

  createRoot(container).render(
    <StrictMode>
      {handoff !== null ? (
        <DesktopSignInHandoff link={handoff} />
      ) : (
        <>
          <BootRoot route={route} signInReturn={signInReturn !== null} />
          <Suspense fallback={null}>
            <CompanyChoice />
            <VerifiedEntryFlow />
          </Suspense>
        </>
      )}
    </StrictMode>,
  );
}

boot();
