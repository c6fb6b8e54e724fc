// The boot script: applies the theme, takes every link parameter out of the address before anything can render
// or send it, installs the window-wide guards and renders the boot root, which opens the session.
import "./ui/CompanyChoice";
import "./ui/VerifiedEntryFlow";
import "./styles/base.css";

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { replaceAddress } from "./address";
import {
  apiBase,
  chooseSignIn,
  discardSession,
  loadSession,
  redeemSignIn,
  saveSession,
  setSignInContext,
  validateSignInSession,
} from "./api";
import { captureAttribution, currentAttribution, currentJoinToken } from "./attribution";
import { setSignInReturnRunner } from "./boot-session";
import { BootRoot, routeOf } from "./BootRoot";
import { captureSlackClaim } from "./connections";
import { captureDesktopHandoff } from "./desktop-sign-in";
import { installFileDropGuard } from "./file-drop-guard";
import { captureItemLink, clearItemLink, pendingItemLink } from "./item-link";
import { captureReviewLink } from "./review-link";
import { captureSignInReturn, signInReturnRunner, type SignInReturn } from "./sign-in-return";
import { installStaleBundleReload } from "./stale-bundle";
import { initializeTheme } from "./theme";
import { CompanyChoice } from "./ui/CompanyChoice";
import { DesktopSignInHandoff } from "./ui/DesktopSignInHandoff";
import { VerifiedEntryFlow } from "./ui/VerifiedEntryFlow";

const OPEN_TARGET = "orvanet.open-target";

function boot(): void {
  const route = routeOf(window.location.pathname);
  captureAttribution();
  setSignInContext({ attribution: () => currentAttribution() as Record<string, unknown> | null, joinToken: currentJoinToken });
  initializeTheme();

  const container = document.getElementById("root");
  if (!container) throw new Error("No #root element.");

  // A fresh review link replaces an older item link of the same account.
  try {
    if (captureReviewLink(window.location.href, apiBase, window.localStorage, replaceAddress)) {
      const session = loadSession();
      const account = session ? `${session.companyId}:${session.personId}` : null;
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
    })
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
          <CompanyChoice />
          <VerifiedEntryFlow />
        </>
      )}
    </StrictMode>
  );
}

boot();
