// The join-link card of the People page: the company's standing link to ask to join, which admins create.
import { useEffect, useState } from "react";
import { copy } from "../../copy";
import { createInviteLink, standingInviteLink, failureText } from "../../core/api";
import { Button, Icon, Notice, Panel, Spinner, TextField } from "../../ui";
import "./people.css";

export interface TeamJoinCardProps {
  token: string;
  companyName: string;
  isAdmin: boolean;
}

type LinkState = { kind: "loading" } | { kind: "failed" } | { kind: "ready"; url: string | null };

export function TeamJoinCard({ token, companyName, isAdmin }: TeamJoinCardProps) {
  const [link, setLink] = useState<LinkState>({ kind: "loading" });
  const [busy, setBusy] = useState(false);
  const [status, setStatus] = useState<{ tone: "success" | "error"; text: string } | null>(null);
  // Bumped by "Try again" after a failed load, to ask once more.
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let live = true;
    setLink({ kind: "loading" });
    standingInviteLink(token).then(
      (answer) => {
        if (live) setLink({ kind: "ready", url: typeof answer?.url === "string" ? answer.url : null });
      },
      () => {
        if (live) setLink({ kind: "failed" });
      },
    );
    return () => {
      live = false;
    };
  }, [token, attempt]);

  const create = async () => {
    setBusy(true);
    setStatus(null);
    try {
      const answer = await createInviteLink(token);
      setLink({ kind: "ready", url: answer.url });
    } catch (error) {
      setStatus({ tone: "error", text: failureText(error, copy.team.joinFailed) });
    } finally {
      setBusy(false);
    }
  };

  const copyLink = async (url: string) => {
    try {
      await navigator.clipboard.writeText(url);
      setStatus({ tone: "success", text: copy.team.joinCopied });
    } catch {
      setStatus({ tone: "error", text: copy.err.generic });
    }
  };

  const url = link.kind === "ready" ? link.url : null;
  return (
    <Panel title={copy.team.joinTitle} description={copy.team.joinBody(companyName)} className="people-join">
      <div className="ui-stack">
        {link.kind === "loading" ? <Spinner label={copy.team.joinTitle} /> : null}
        {link.kind === "failed" ? (
          <Notice
            tone="error"
            actions={
              <Button size="sm" onClick={() => setAttempt((n) => n + 1)}>
                {copy.shell.tryAgain}
              </Button>
            }
          >
            {copy.team.joinFailed}
          </Notice>
        ) : null}
        {link.kind === "ready" && url ? (
          <div className="people-join__link">
            <TextField
              label={copy.team.joinTitle}
              labelHidden
              readOnly
              value={url}
              onFocus={(e) => e.currentTarget.select()}
            />
            <Button icon={<Icon name="attach" />} onClick={() => void copyLink(url)}>
              {copy.team.joinCopy}
            </Button>
          </div>
        ) : null}
        {link.kind === "ready" && !url ? (
          <p className="ui-muted">{isAdmin ? copy.team.joinNone : copy.team.joinAskAdmin}</p>
        ) : null}
        {isAdmin && link.kind !== "loading" ? (
          <div className="ui-row">
            <Button variant={url ? "secondary" : "primary"} loading={busy} onClick={() => void create()}>
              {url ? copy.team.joinRenew : copy.team.joinCreate}
            </Button>
          </div>
        ) : null}
        {status ? (
          <Notice tone={status.tone} onDismiss={() => setStatus(null)}>
            {status.text}
          </Notice>
        ) : null}
      </div>
    </Panel>
  );
}
