// The AI-app consent page at "/connect?request=<id>": an AI app asks to act for the signed-in person. Nothing is
// granted on load; only an explicit click on the button that names the app allows it.
import { useCallback, useEffect, useState, type ReactNode } from "react";
import { ApiError, failureText, sessionClient, type SessionClient } from "../../core/api";
import { loadSession } from "../../core/session";
import { CONNECT_RETURN } from "../../core/session/connections";
import { copy } from "../../copy";
import { Button, CenteredPage, Notice, Spinner } from "../../ui";
import { plainName } from "./plain-text";
import "./connections.css";

const REQUEST_ID = /^[A-Za-z0-9_-]{1,128}$/;
const NAME_MAX = 80;

interface AppRequest {
  appName: string;
  companyName: string;
}

type Phase = "loading" | "asking" | "sending" | "allowed" | "denied" | "missing" | "failed";

function requestId(): string | null {
  try {
    const values = new URL(window.location.href).searchParams.getAll("request");
    return values.length === 1 && REQUEST_ID.test(values[0]!) ? values[0]! : null;
  } catch {
    return null;
  }
}

/** A request the person can still answer: one with both names that is waiting for an answer. */
export function readAppRequest(answer: unknown): AppRequest | null {
  const request = (answer as { request?: Record<string, unknown> } | null)?.request;
  if (typeof request !== "object" || request === null) return null;
  if (request.status !== undefined && request.status !== "pending") return null;
  const appName = plainName(request.appName, NAME_MAX);
  const companyName = plainName(request.companyName, NAME_MAX);
  return appName === null || companyName === null ? null : { appName, companyName };
}

function signIn(id: string): void {
  try {
    window.sessionStorage.setItem(CONNECT_RETURN, id);
  } catch {
    // Without the mark the person lands in the app and opens the request again by hand.
  }
  window.location.assign("/");
}

const gone = (reason: unknown) => reason instanceof ApiError && (reason.status === 404 || reason.status === 410);

// The page stands outside the application, so it asks the service through a client of the current session itself.
function currentClient(): SessionClient | null {
  const session = loadSession();
  return session ? sessionClient(session) : null;
}

export function ConnectAiApp() {
  const [id] = useState(requestId);
  const [client] = useState(currentClient);
  const [phase, setPhase] = useState<Phase>(id && client ? "loading" : "missing");
  const [request, setRequest] = useState<AppRequest | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    if (!id || !client) return;
    let live = true;
    setPhase("loading");
    // Only reads the request: the answer is the person's own click below.
    client.aiAppRequest(id).then(
      (answer) => {
        if (!live) return;
        const read = readAppRequest(answer);
        setRequest(read);
        setPhase(read ? "asking" : "missing");
      },
      (reason) => {
        if (live) setPhase(gone(reason) ? "missing" : "failed");
      },
    );
    return () => {
      live = false;
    };
  }, [id, client, attempt]);

  const decide = useCallback(
    async (allow: boolean) => {
      if (!id || !client) return;
      setPhase("sending");
      setError(null);
      try {
        const answer = await client.answerAiAppRequest(id, allow);
        // Only the service's word that it took the answer counts.
        const status = answer?.request?.status;
        if (status !== (allow ? "approved" : "denied")) throw new Error(copy.err.generic);
        setPhase(allow ? "allowed" : "denied");
      } catch (reason) {
        if (gone(reason)) {
          setPhase("missing");
          return;
        }
        setError(failureText(reason));
        setPhase("asking");
      }
    },
    [id, client],
  );

  let body: ReactNode;
  if (id && !client) {
    body = (
      <>
        <h1>{copy.connect.title}</h1>
        <p>{copy.connect.signInFirst}</p>
        <div className="connect-app__actions">
          <Button variant="primary" block onClick={() => signIn(id)}>
            {copy.connect.signIn}
          </Button>
        </div>
      </>
    );
  } else if (phase === "loading") {
    body = (
      <p className="connect-app__status" role="status">
        <Spinner size="sm" /> {copy.connect.loading}
      </p>
    );
  } else if ((phase === "asking" || phase === "sending") && request) {
    const sending = phase === "sending";
    body = (
      <>
        <h1>{copy.connect.asks(request.appName, request.companyName)}</h1>
        <p>{copy.connect.explain}</p>
        {error ? <Notice tone="error">{error}</Notice> : null}
        <div className="connect-app__actions">
          <Button variant="primary" block disabled={sending} loading={sending} onClick={() => void decide(true)}>
            {copy.connect.allow(request.appName)}
          </Button>
          <Button variant="ghost" block disabled={sending} onClick={() => void decide(false)}>
            {copy.connect.deny}
          </Button>
        </div>
      </>
    );
  } else if (phase === "allowed" && request) {
    body = <Notice tone="success">{copy.connect.allowed(request.appName)}</Notice>;
  } else if (phase === "denied") {
    body = <Notice tone="info">{copy.connect.denied}</Notice>;
  } else if (phase === "failed") {
    body = (
      <Notice
        tone="error"
        actions={
          <Button size="sm" onClick={() => setAttempt((n) => n + 1)}>
            {copy.shell.tryAgain}
          </Button>
        }
      >
        {copy.connect.loadFailed}
      </Notice>
    );
  } else {
    body = <Notice tone="error">{copy.connect.missing}</Notice>;
  }

  return (
    <CenteredPage plain className="boot-card connect-app" aria-label={copy.connect.title}>
      {body}
    </CenteredPage>
  );
}
