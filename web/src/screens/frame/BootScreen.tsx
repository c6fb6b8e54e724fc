// The screen between the first-paint mark and the first real screen: the same centred mark while the session
// opens (the document's own style element draws it, so the hand-over cannot be seen), or a card that says why
// opening failed. Every text is shown as plain text, whatever it holds.
import { copy } from "../../copy";
import { BrandMark } from "../../ui/BrandMark";
import { CenteredPage } from "../../ui/CenteredPage";

export interface BootFailure {
  title: string;
  reason?: string;
  note?: string;
}

export interface BootScreenProps {
  failure?: BootFailure | null;
  /** A sign-in return was captured at load: offer the way back to sign-in. */
  signInReturn?: boolean;
  onRetry?: () => void;
  onBackToSignIn?: () => void;
  label?: string;
}

// The mark is a block several screens share; it lives in the design system and is re-exported here.
export { BrandMark };

export function BootScreen({ failure, signInReturn = false, onRetry, onBackToSignIn, label }: BootScreenProps) {
  if (!failure) {
    return (
      <div className="boot-mark" role="status" aria-live="polite">
        <BrandMark />
        <div className="boot-bar">
          <span />
        </div>
        <p className="boot-label">{label ?? copy.shell.openingSavedWork}</p>
      </div>
    );
  }
  const back = signInReturn && onBackToSignIn !== undefined;
  return (
    <CenteredPage plain as="section" className="boot-card" role="alert">
      <h1>{failure.title}</h1>
      {failure.reason ? <p className="boot-reason">{failure.reason}</p> : null}
      {failure.note ? <p className="boot-note">{failure.note}</p> : null}
      <div className="boot-actions">
        {back ? (
          <button type="button" className="button-primary" onClick={onBackToSignIn}>
            {copy.shell.backToSignIn}
          </button>
        ) : null}
        {onRetry ? (
          <button type="button" className={back ? "button-secondary" : "button-primary"} onClick={onRetry}>
            {copy.shell.tryAgain}
          </button>
        ) : null}
      </div>
    </CenteredPage>
  );
}
