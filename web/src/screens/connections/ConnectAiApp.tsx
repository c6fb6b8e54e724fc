// The AI-app consent page at "/connect?request=<id>": an AI app asks to act for the signed-in person. Nothing is
// granted on load; only an explicit click on the button that names the app allows it.
import { useEffect, useState, type ReactNode } from "react";
import { apiRequest } from "../../core/api";
import { loadSession } from "../../core/session";
import { CONNECT_RETURN } from "../../core/session/connections";
import { copy } from "../../copy";
import { BrandMark } from "../../ui";

const REQUEST_ID = /^[A-Za-z0-9_-]{1,128}$/;
const NAME_MAX = 80;

interface AppRequest {
  appName: string;
  companyName: string;
}

type Phase = "loading" | "asking" | "sending" | "allowed" | "denied" | "missing";

function requestId(): string | null {
  try {
    const values = new URL(window.location.href).searchParams.getAll("request");
    return values.length === 1 && REQUEST_ID.test(values[0]!) ? values[0]! : null;
  } catch {
    return null;
  }
}

function shortName(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const name = value.trim().slice(0, NAME_MAX);
  return name === "" ? null : name;
}

function readRequest(answer: unknown): AppRequest | null {
  const request = (answer as { request?: Record<string, unknown> } | null)?.request;
  if (typeof request !== "object" || request === null) return null;
  const appName = shortName(request.appName);
  const companyName = shortName(request.companyName);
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

export function ConnectAiApp() {
  const [id] = useState(requestId);
  const [session] = useState(loadSession);
  const [phase, setPhase] = useState<Phase>(id && session ? "loading" : "missing");
  const [request, setRequest] = useState<AppRequest | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (!id || !session) return;
    let live = true;
    apiRequest<unknown>(`/ai-apps/requests/${encodeURIComponent(id)}`, {}, session.token).then(
      (answer) => {
        if (!live) return;
        const read = readRequest(answer);
        setRequest(read);
        setPhase(read ? "asking" : "missing");
      },
      () => {
        if (live) setPhase("missing");
      }
    );
    return () => {
      live = false;
    };
  }, [id, session]);

  const decide = async (allow: boolean) => {
    if (!id || !session) return;
    setPhase("sending");
    setError(null);
    try {
      await apiRequest(`/ai-apps/requests/${encodeURIComponent(id)}/${allow ? "approve" : "deny"}`, { method: "POST" }, session.token);
      setPhase(allow ? "allowed" : "denied");
    } catch (reason) {
      setError(reason instanceof Error ? reason.message : copy.err.generic);
      setPhase("asking");
    }
  };

  let body: ReactNode;
  if (id && !session) {
    body = (
      <>
        <p>{copy.connect.signInFirst}</p>
        <div className="boot-actions">
          <button type="button" className="button-primary" onClick={() => signIn(id)}>
            {copy.connect.signIn}
          </button>
        </div>
      </>
    );
  } else if (phase === "loading") {
    body = <p role="status">{copy.connect.loading}</p>;
  } else if ((phase === "asking" || phase === "sending") && request) {
    body = (
      <>
        <h1>{copy.connect.asks(request.appName, request.companyName)}</h1>
        <p>{copy.connect.explain}</p>
        {error ? <p role="alert">{error}</p> : null}
        <div className="boot-actions">
          <button type="button" className="button-primary" disabled={phase === "sending"} onClick={() => void decide(true)}>
            {copy.connect.allow(request.appName)}
          </button>
          <button type="button" className="button-secondary" disabled={phase === "sending"} onClick={() => void decide(false)}>
            {copy.connect.deny}
          </button>
        </div>
      </>
    );
  } else if (phase === "allowed" && request) {
    body = <p role="status">{copy.connect.allowed(request.appName)}</p>;
  } else if (phase === "denied") {
    body = <p role="status">{copy.connect.denied}</p>;
  } else {
    body = <p role="alert">{copy.connect.missing}</p>;
  }

  return (
    <div className="boot-page">
      <section className="boot-card">
        <div className="boot-lockup">
          <BrandMark />
          <span>{copy.shell.productName}</span>
        </div>
        {body}
      </section>
    </div>
  );
}
