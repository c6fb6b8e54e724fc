// The boot root: opens the session, sends a person who signed in on the way back from the operator console or
// an AI-app request back there, and then shows the application, the console or the consent page. A failed
// opening shows the boot screen with "Try again".
import { Component, lazy, Suspense, useCallback, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { loadSession, vaultWording } from "../core/session";
import { prefetchRecord, prefetchWorkspace } from "../core/persist";
import { workspaceScope } from "../core/persist/workspace-storage";
import { apiBase, checkReachableAhead, connectedOnly } from "../core/api";
import type { App as AppPart } from "./App";
import type { ConnectAiApp as ConnectPart } from "../screens/connections";
import { openSession, setReadAhead, STAFF_RETURN } from "./boot-session";
import { CONNECT_RETURN } from "../core/session/connections";
import { copy, useLanguage } from "../copy";
// The boot screen alone, not the frame's index: the first render draws only the mark.
import { BootScreen, type BootFailure } from "../screens/frame/BootScreen";

export type BootRoute = "app" | "staff" | "connect";

/** Decided once from the address path at load. */
export function routeOf(path: string): BootRoute {
  if (path === "/admin" || path.startsWith("/admin/")) return "staff";
  if (path === "/connect") return "connect";
  return "app";
}

const StaffAdmin = lazy(() => import("./StaffAdmin"));

// A part that does not load (after the automatic reload) shows the same card; errors of the part itself are
// not caught here.
function PartFailed() {
  return <BootScreen failure={{ title: copy.err.generic }} onRetry={() => window.location.reload()} />;
}
const partFailed = () => ({ default: PartFailed });
// A load the automatic reload cancelled answers nothing: the mark stays until the page goes.
const reloading = () => ({ default: () => <BootScreen /> });

// The application and the consent page load apart from the boot; their loading starts with the session's
// opening, so the first screen past the boot does not wait for it.
// Once loaded it is drawn in the render itself: a lazy part suspends for a turn even when it is already there.
let appPart: typeof import("./App") | null = null;
const loadApp = () =>
  import("./App").then((m: typeof import("./App") | undefined) => {
    if (m) appPart = m;
    return m;
  });
const loadConnect = () => import("../screens/connections");
// The frame's part, needed only by someone signed in; the application keeps it once it is there.
const loadFrame = () => import("../screens/frame");
const App = lazy<typeof AppPart>(() => loadApp().then((m) => (m ? { default: m.App } : reloading()), partFailed));
const ConnectAiApp = lazy<typeof ConnectPart>(() =>
  loadConnect().then((m) => (m ? { default: m.ConnectAiApp } : reloading()), partFailed),
);

/** Local storage: "1" while the last start on this device opened signed in (no more than that). */
export const OPENED_SIGNED_IN = "orvanet.opened-signed-in";

// Someone signed in at the last start most likely still is: their frame's part then loads beside the application's
// instead of after the vault has answered. A wrong guess only loads the part early once.
function openedSignedIn(): boolean {
  try {
    return window.localStorage.getItem(OPENED_SIGNED_IN) === "1";
  } catch {
    return false;
  }
}

function rememberSignedIn(signedIn: boolean): void {
  try {
    if (signedIn) window.localStorage.setItem(OPENED_SIGNED_IN, "1");
    else window.localStorage.removeItem(OPENED_SIGNED_IN);
  } catch {
    // Without the mark the next start waits for the vault before loading the frame's part.
  }
}

function sessionStore(): Storage | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

function readKey(key: string): string | null {
  try {
    return sessionStore()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function removeKey(key: string): void {
  try {
    sessionStore()?.removeItem(key);
  } catch {
    // A key that cannot be removed changes nothing shown here.
  }
}

/** The boot failure for an error of the session opening. */
export function bootFailure(error: unknown, signInReturn: boolean): BootFailure {
  const message = error instanceof Error ? error.message : "";
  return {
    title: signInReturn ? copy.core.bootSignInFailed : copy.core.bootStorageFailed,
    reason: message !== "" ? vaultWording(message) : copy.core.bootTryAgainHint,
    note: copy.core.bootPreserved,
  };
}

// A part that still fails to load after the automatic reload leaves a card with a way to reload, not a blank page.
class PartBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return <BootScreen failure={{ title: copy.err.generic }} onRetry={() => window.location.reload()} />;
  }
}

export interface BootRootProps {
  route: BootRoute;
  /** A sign-in return (of any kind, a refused one included) was captured at load. */
  signInReturn: boolean;
  /** Replaces the location with a full load. */
  navigate?: (target: string) => void;
  reload?: () => void;
}

export function BootRoot({
  route,
  signInReturn,
  navigate = (target) => window.location.replace(target),
  reload = () => window.location.reload(),
}: BootRootProps) {
  const language = useLanguage();
  const [ready, setReady] = useState(false);
  const [failure, setFailure] = useState<BootFailure | null>(null);
  const started = useRef(false);
  const application = useRef<typeof App | typeof AppPart | null>(null);

  const start = useCallback(async () => {
    setFailure(null);
    // A part that fails to load shows its card after the session opened; the opening itself goes on.
    if (route === "app") {
      loadApp().catch(() => {});
      if (openedSignedIn()) loadFrame().catch(() => {});
      // The record of the sign-in the vault holds is read while the rest of the session opens; the load takes it
      // only if the session opens that same workspace.
      setReadAhead(() => prefetchWorkspace(workspaceScope(apiBase, loadSession(), connectedOnly).namespace));
      // The application's first question is whether the service answers; it need not wait for the part.
      void checkReachableAhead();
    }
    if (route === "connect") loadConnect().catch(() => {});
    try {
      await openSession();
      const session = loadSession();
      rememberSignedIn(session !== null);
      if (route !== "staff" && session && readKey(STAFF_RETURN) === "1") {
        removeKey(STAFF_RETURN);
        navigate("/admin");
        return;
      }
      if (route === "staff") removeKey(STAFF_RETURN);
      if (route !== "connect" && session) {
        const request = readKey(CONNECT_RETURN);
        removeKey(CONNECT_RETURN);
        if (request) {
          navigate(`/connect?request=${encodeURIComponent(request)}`);
          return;
        }
      }
      // The shell reads the record while the application's part still loads.
      if (route === "app") {
        prefetchRecord();
        if (session) loadFrame().catch(() => {});
      }
      setReady(true);
    } catch (error) {
      setFailure(bootFailure(error, signInReturn));
      return;
    }
    // Without holding up the first screen; a failure here changes nothing on it.
    void import("./host/mobile-push")
      .then((push) => {
        push.resumeMobilePush().catch(() => {});
        return import("./host/mobile-keyboard");
      })
      .then((keyboard) => keyboard.watchMobileKeyboard().catch(() => {}))
      .catch(() => {});
  }, [route, signInReturn, navigate]);

  // Started as the first render commits rather than after it is painted: the session's first vault read is then
  // on its way while the page still compiles the application's parts.
  useLayoutEffect(() => {
    if (started.current) return;
    started.current = true;
    void start();
  }, [start]);

  if (!ready) {
    return (
      <BootScreen failure={failure} signInReturn={signInReturn} onRetry={() => void start()} onBackToSignIn={reload} />
    );
  }
  if (route === "staff") {
    return (
      <PartBoundary>
        <Suspense fallback={<BootScreen label={copy.shell.openingStaffConsole} />}>
          <StaffAdmin />
        </Suspense>
      </PartBoundary>
    );
  }
  // Until its part arrives the mark stays as it was.
  // Chosen once: a later render that took the other one would mount the whole application afresh.
  application.current ??= appPart?.App ?? App;
  const Application = application.current;
  return (
    <Suspense fallback={<BootScreen />}>
      {route === "connect" ? <ConnectAiApp /> : <Application key={language} />}
    </Suspense>
  );
}
