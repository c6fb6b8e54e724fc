// The sign-in screen: an e-mailed six-digit code, the service's providers, the way back to a held company and a
// retry while the service cannot be reached. It shows what the controller's actions answer and never changes the
// session itself.
import { useEffect, useRef, useState, type FormEvent } from "react";
import { copy } from "../../copy";
import { Button, CenteredPage, Notice, TextField } from "../../ui";
import "./sign-in.css";
import { failureText } from "../../core/api";

export type SignInProvider = "google" | "microsoft";

export interface SignInProps {
  /** The desktop hand-off is used: the code or the e-mail's link finishes here. */
  desktop: boolean;
  recoveryNotice: string | null;
  /** The address of a pending sign-in: the screen waits for its code. */
  initialEmail?: string;
  /** Cancels a pending sign-in. */
  onCancel?: () => Promise<void> | void;
  onBackToCompany?: { label: string; run: () => Promise<void> };
  offline: boolean;
  emailAvailable: boolean;
  onRetryConnection: () => void;
  providers: readonly SignInProvider[];
  onProvider: (provider: SignInProvider) => Promise<void> | void;
  onRequestLink: (email: string) => Promise<void>;
  onRedeem: (code: string, email?: string) => Promise<void>;
  /** The person stepped out of a company to create another. */
  creating?: boolean;
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const PROVIDER_NAMES: Record<SignInProvider, string> = { google: "Google", microsoft: "Microsoft" };

type Busy = "send" | "redeem" | "again" | "cancel" | "back" | SignInProvider;

export function SignIn({
  desktop,
  recoveryNotice,
  initialEmail,
  onCancel,
  onBackToCompany,
  offline,
  emailAvailable,
  onRetryConnection,
  providers,
  onProvider,
  onRequestLink,
  onRedeem,
  creating = false,
}: SignInProps) {
  const [email, setEmail] = useState(initialEmail ?? "");
  // Where the code was sent: set once a code was asked for here, or by a pending sign-in from before a restart.
  const [sentTo, setSentTo] = useState<string | null>(initialEmail ? initialEmail : null);
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState<Busy | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [fieldError, setFieldError] = useState<string | null>(null);
  const [status, setStatus] = useState<string | null>(null);
  const mounted = useRef(true);
  const codeField = useRef<HTMLInputElement>(null);
  const emailField = useRef<HTMLInputElement>(null);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  useEffect(() => {
    (sentTo ? codeField : emailField).current?.focus();
  }, [sentTo]);

  const act = async (kind: Busy, run: () => Promise<void> | void, after?: () => void) => {
    if (busy) return;
    setBusy(kind);
    setError(null);
    setFieldError(null);
    setStatus(null);
    try {
      await run();
      if (mounted.current) after?.();
    } catch (reason) {
      if (mounted.current) setError(failureText(reason));
    } finally {
      if (mounted.current) setBusy(null);
    }
  };

  const requestCode = (event: FormEvent) => {
    event.preventDefault();
    const address = email.trim();
    if (!EMAIL.test(address)) {
      setFieldError(copy.signin.emailInvalid);
      return;
    }
    void act(
      "send",
      () => onRequestLink(address),
      () => {
        setSentTo(address);
        setCode("");
      },
    );
  };

  const redeem = (event: FormEvent) => {
    event.preventDefault();
    const digits = code.replace(/\s+/g, "");
    if (!/^\d{6}$/.test(digits)) {
      setFieldError(copy.signin.codeInvalid);
      return;
    }
    void act("redeem", () => onRedeem(digits, sentTo ?? undefined));
  };

  const sendAgain = () => {
    const address = sentTo;
    if (address)
      void act(
        "again",
        () => onRequestLink(address),
        () => setStatus(copy.signin.codeSentAgain),
      );
  };

  const differentEmail = () =>
    void act(
      "cancel",
      () => onCancel?.(),
      () => {
        setSentTo(null);
        setCode("");
      },
    );

  const provider = (name: SignInProvider) =>
    void act(
      name,
      () => onProvider(name),
      () => {
        if (desktop) setStatus(copy.signin.providerOpened);
      },
    );

  const working = busy !== null;
  const nothing = !emailAvailable && providers.length === 0;

  let body;
  if (sentTo) {
    body = (
      <form className="signin-form" onSubmit={redeem} noValidate>
        <h1 id="signin-title">{copy.signin.checkTitle}</h1>
        <p className="signin-lead">{copy.signin.checkBody(sentTo)}</p>
        {desktop ? <p className="signin-hint">{copy.signin.linkHint}</p> : null}
        <TextField
          ref={codeField}
          label={copy.signin.codeLabel}
          value={code}
          onChange={(event) => setCode(event.target.value)}
          inputMode="numeric"
          autoComplete="one-time-code"
          maxLength={8}
          error={fieldError ?? undefined}
          className="signin-code"
          disabled={offline}
        />
        <Button
          type="submit"
          variant="primary"
          block
          loading={busy === "redeem"}
          disabled={offline || (working && busy !== "redeem")}
        >
          {busy === "redeem" ? copy.signin.signingIn : copy.signin.signIn}
        </Button>
        <div className="ui-row ui-row--between signin-links">
          <Button
            variant="ghost"
            size="sm"
            onClick={differentEmail}
            loading={busy === "cancel"}
            disabled={working && busy !== "cancel"}
          >
            {copy.signin.differentEmail}
          </Button>
          <Button
            variant="ghost"
            size="sm"
            onClick={sendAgain}
            loading={busy === "again"}
            disabled={offline || (working && busy !== "again")}
          >
            {copy.signin.sendAgain}
          </Button>
        </div>
      </form>
    );
  } else {
    body = (
      <div className="signin-form">
        <h1 id="signin-title">{creating ? copy.signin.createTitle : copy.signin.title}</h1>
        <p className="signin-lead">{creating ? copy.signin.createLead : copy.signin.lead}</p>
        {emailAvailable ? (
          <form className="ui-stack" onSubmit={requestCode} noValidate>
            <TextField
              ref={emailField}
              label={copy.signin.emailLabel}
              type="email"
              value={email}
              onChange={(event) => setEmail(event.target.value)}
              placeholder={copy.signin.emailPlaceholder}
              autoComplete="email"
              error={fieldError ?? undefined}
              disabled={offline}
            />
            <Button
              type="submit"
              variant="primary"
              block
              loading={busy === "send"}
              disabled={offline || (working && busy !== "send")}
            >
              {busy === "send" ? copy.signin.sending : copy.signin.sendCode}
            </Button>
          </form>
        ) : nothing ? null : (
          <p className="signin-hint">{copy.signin.emailOff}</p>
        )}
        {providers.length > 0 ? (
          <>
            {emailAvailable ? (
              <div className="signin-divider" role="separator">
                <span>{copy.signin.or}</span>
              </div>
            ) : null}
            <div className="ui-stack">
              {providers.map((name) => (
                <Button
                  key={name}
                  block
                  onClick={() => provider(name)}
                  loading={busy === name}
                  disabled={offline || (working && busy !== name)}
                >
                  {copy.signin.continueWith(PROVIDER_NAMES[name])}
                </Button>
              ))}
            </div>
          </>
        ) : null}
        {nothing && !offline ? <Notice tone="warning">{copy.signin.nothingAvailable}</Notice> : null}
      </div>
    );
  }

  return (
    <CenteredPage aria-labelledby="signin-title">
      {offline ? (
        <Notice
          tone="warning"
          title={copy.signin.offlineTitle}
          actions={
            <Button size="sm" onClick={onRetryConnection}>
              {copy.signin.retry}
            </Button>
          }
        >
          {copy.signin.offlineBody}
        </Notice>
      ) : null}
      {recoveryNotice ? <Notice tone="error">{recoveryNotice}</Notice> : null}
      {body}
      {error ? <Notice tone="error">{error}</Notice> : null}
      {status ? <Notice tone="info">{status}</Notice> : null}
      {onBackToCompany ? (
        <div className="signin-back">
          <Button
            variant="ghost"
            icon={<span aria-hidden="true">←</span>}
            onClick={() => void act("back", onBackToCompany.run)}
            loading={busy === "back"}
            disabled={working && busy !== "back"}
          >
            {onBackToCompany.label}
          </Button>
        </div>
      ) : null}
    </CenteredPage>
  );
}
