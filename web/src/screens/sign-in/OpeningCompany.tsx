// The holding screen while a signed-in company opens for the first time on this device: progress, or the way to
// try the connection again or to sign out when it cannot be reached.
import { useState } from "react";
import { copy } from "../../copy";
import { Button, CenteredPage, Notice, ProgressLine } from "../../ui";
import "./sign-in.css";
import { failureText } from "../../core/api";

export interface OpeningCompanyProps {
  offline: boolean;
  /** The controller's current notice, shown as an alert. */
  notice: string | null;
  onTryAgain: () => void;
  onSignOut: () => Promise<void>;
}

/** A progress line that does not announce itself: the screen's status line already says what happens. */
export function ActionProgress({ label }: { label: string }) {
  return <ProgressLine label={label} announce={false} />;
}

export function OpeningCompany({ offline, notice, onTryAgain, onSignOut }: OpeningCompanyProps) {
  const [signingOut, setSigningOut] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const signOut = async () => {
    setSigningOut(true);
    setError(null);
    try {
      await onSignOut();
    } catch (reason) {
      setError(failureText(reason, copy.shell.signOutFailed));
      setSigningOut(false);
    }
  };
  return (
    <CenteredPage aria-labelledby="opening-title">
      <div className="signin-form">
        <h1 id="opening-title">{copy.shell.openingCompany}</h1>
        <div className="signin-status" role="status" aria-live="polite">
          {offline ? (
            <p className="signin-lead">{copy.shell.connectToOpen}</p>
          ) : (
            <>
              <ActionProgress label={copy.shell.loadingCompany} />
              <p className="signin-lead">{copy.shell.loadingCompany}</p>
            </>
          )}
        </div>
      </div>
      {notice ? <Notice tone="error">{notice}</Notice> : null}
      {error ? <Notice tone="error">{error}</Notice> : null}
      <div className="signin-actions">
        <Button variant={offline ? "primary" : "secondary"} onClick={onTryAgain} disabled={signingOut}>
          {copy.shell.tryConnectionAgain}
        </Button>
        <Button variant="ghost" onClick={() => void signOut()} loading={signingOut}>
          {copy.shell.signOutDevice}
        </Button>
      </div>
    </CenteredPage>
  );
}
