// The application controller's entry: it owns the page's one state store, loads the saved record into it once,
// probes the service and tells the shell "ready" on the first frame after both have answered. The gates, the
// frame and the rest of the controller's effects build on this.
import { useEffect, useState } from "react";
import { reachable } from "../core/api";
import { loadSession } from "../core/session";
import { copy } from "../copy";
import { beforeDesktopSignInAdoption, listenDesktopSignIn } from "../core/session/desktop-sign-in";
import { hydrateOnce, save } from "../core/persist";
import { platform, signalReady } from "../shell/platform";
import { initialState, Store, useStore } from "../core/state";
import { BootScreen, BrandMark } from "../screens/frame";

export const store = new Store(initialState());

// One "ready" per page load: a remount (a language change) is not a new start.
let readySent = false;

function loadFailure(error: unknown): string {
  return error instanceof Error && error.message !== "" ? error.message : copy.shell.savedUnreadable;
}

export function App() {
  const [session] = useState(loadSession);
  const hydrated = useStore(store, (view) => view.hydrated);
  const [connected, setConnected] = useState<boolean | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [desktopSignInError, setDesktopSignInError] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    hydrateOnce(store).catch((error: unknown) => {
      if (live) setLoadError(loadFailure(error));
    });
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    let live = true;
    void reachable().then((answered) => {
      if (live) setConnected(answered);
    });
    return () => {
      live = false;
    };
  }, []);

  // Sign-in links from the link scheme: the record is saved before a new session is stored, then the page
  // reloads into that account.
  useEffect(() => {
    if (!hydrated || !platform.isDesktop) return;
    let live = true;
    let stop: (() => void) | null = null;
    beforeDesktopSignInAdoption(() => save(store.get(), store.get().cursor));
    listenDesktopSignIn(
      () => window.location.reload(),
      (message) => {
        if (live) setDesktopSignInError(message);
      }
    ).then(
      (unlisten) => {
        if (live) stop = unlisten;
        else unlisten();
      },
      () => {
        if (live) setDesktopSignInError(copy.shell.emailLinksUnavailable);
      }
    );
    return () => {
      live = false;
      stop?.();
      beforeDesktopSignInAdoption(null);
    };
  }, [hydrated]);

  useEffect(() => {
    if (readySent || !hydrated || connected === null || loadError !== null) return;
    const frame = requestAnimationFrame(() => {
      readySent = true;
      void signalReady();
    });
    return () => cancelAnimationFrame(frame);
  }, [hydrated, connected, loadError]);

  if (loadError !== null) {
    return <BootScreen failure={{ title: loadError }} onRetry={() => window.location.reload()} />;
  }
  if (!hydrated) return <BootScreen />;
  return (
    <main className="app-frame" aria-label={copy.shell.productName}>
      <header className="boot-lockup">
        <BrandMark />
        <span>{copy.shell.productName}</span>
      </header>
      <p className="app-notice">{session ? copy.shell.frameSignedIn : copy.shell.frameSignedOut}</p>
      {desktopSignInError ? (
        <p className="app-notice" role="alert">
          {desktopSignInError}
        </p>
      ) : null}
    </main>
  );
}
