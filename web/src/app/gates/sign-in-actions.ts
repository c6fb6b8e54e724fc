// What the sign-in screen's controls do on this page. On the desktop a code request goes through the desktop
// hand-off (its challenge travels with it) and providers open in the system browser; in a plain browser the
// service is asked directly and a provider's page replaces this one.
import { copy } from "../../copy";
import { OAUTH_PROVIDERS, oauthUrl, requestSignIn, type OAuthProvider, type SignIn } from "../../core/api";
import { redeemSignIn, resumeSignIn, saveSession } from "../../core/session";
import { desktopSignIn } from "../../core/session/desktop-sign-in";
import { CREATE_COMPANY_KEY, writeTabKey } from "../../core/session/first-request";
import { openInSystemBrowser } from "../../shell/opener";
import type { SignInProps, SignInProvider } from "../../screens/sign-in";

/** The providers the service named that this client knows; anything else never reaches an address. */
export function knownProviders(named: readonly unknown[]): SignInProvider[] {
  return OAUTH_PROVIDERS.filter((provider) => named.includes(provider));
}

export interface SignInWiring {
  desktop: boolean;
  /** An awaited save of the record. */
  save: () => Promise<void>;
  reload: () => void;
  /** Replaces this page (a browser's provider sign-in). */
  assign: (url: string) => void;
  open: (url: string) => Promise<void>;
}

export const pageSignInWiring = (save: () => Promise<void>, reload: () => void, desktop: boolean): SignInWiring => ({
  desktop,
  save,
  reload,
  assign: (url) => window.location.assign(url),
  open: openInSystemBrowser,
});

export interface SignInInputs {
  recoveryNotice: string | null;
  offline: boolean;
  emailAvailable: boolean;
  providers: readonly unknown[];
  heldSignIns: readonly SignIn[];
  creating: boolean;
}

export function signInProps(inputs: SignInInputs, wiring: SignInWiring): SignInProps {
  const pending = wiring.desktop ? desktopSignIn.pending : null;
  const cancelPending = async () => {
    if (desktopSignIn.pending) await desktopSignIn.cancel();
  };
  const first = inputs.heldSignIns[0];
  return {
    desktop: wiring.desktop,
    recoveryNotice: inputs.recoveryNotice,
    ...(pending ? { initialEmail: pending.email } : {}),
    onCancel: cancelPending,
    ...(first
      ? {
          onBackToCompany: {
            label: copy.companies.backTo(first.companyName),
            run: async () => {
              await cancelPending();
              writeTabKey(CREATE_COMPANY_KEY, null);
              if (await resumeSignIn()) wiring.reload();
            },
          },
        }
      : {}),
    offline: inputs.offline,
    emailAvailable: inputs.emailAvailable,
    onRetryConnection: wiring.reload,
    providers: knownProviders(inputs.providers),
    creating: inputs.creating,
    onProvider: async (provider) => {
      const url = oauthUrl(provider);
      if (wiring.desktop) await wiring.open(url);
      else wiring.assign(url);
    },
    onRequestLink: async (email) => {
      if (wiring.desktop) await desktopSignIn.request(email);
      else await requestSignIn(email);
    },
    onRedeem: async (code, email) => {
      if (wiring.desktop && desktopSignIn.pending) {
        await wiring.save();
        const adopted = await desktopSignIn.finish({ code, email: email ?? "" });
        if (!adopted) throw new Error(copy.shell.requestNewSignIn);
        wiring.reload();
        return;
      }
      const session = await redeemSignIn(code, email);
      await wiring.save();
      await saveSession(session);
      wiring.reload();
    },
  };
}
