// The Connections page: AI apps, the agents section, and the company directory and outside services this
// version cannot connect, said plainly.
import { useEffect, type ReactNode } from "react";
import { pendingSlackClaim } from "../../core/session/connections";
import { copy, useLanguage } from "../../copy";
import { Button, Icon, Notice, Page, Panel } from "../../ui";
import { AGENTS_ANCHOR } from "./ConnectionsAgents";
import "./connections.css";

export interface ConnectionsPageProps {
  /** The agents section. */
  agents: ReactNode;
  onAskAi: () => void;
  /** An administrator who is a member: the directory and pending Slack claims show. */
  canManage: boolean;
  token: string | null;
  account: string;
  /** Opens the company setup on the People page. */
  onReview: () => void;
}

export function ConnectionsPage({ agents, onAskAi, canManage, onReview }: ConnectionsPageProps) {
  useLanguage();
  const claim = canManage ? pendingSlackClaim() : null;
  return (
    <Page title={copy.frame.connections} subtitle={copy.connect.pageIntro} className="connections-page">
      <div className="connections-page__body">
        {claim ? <Notice tone="warning">{copy.connect.slackWaiting(claim.team)}</Notice> : null}
        <Panel title={copy.connect.aiAppsTitle} description={copy.connect.aiAppsBody}>
          <div className="ui-row">
            <Button onClick={onAskAi}>{copy.frame.askAi}</Button>
          </div>
        </Panel>
        {agents}
        {canManage ? (
          <Panel title={copy.connect.directoryTitle} description={copy.connect.directoryBody}>
            <div className="ui-row">
              <Button variant="primary" icon={<Icon name="person" />} onClick={onReview}>
                {copy.onboarding.connectReview}
              </Button>
            </div>
          </Panel>
        ) : null}
        <Panel title={copy.connect.sourcesTitle}>
          <p className="connections-page__note">{copy.connect.sourcesBody}</p>
        </Panel>
      </div>
    </Page>
  );
}

/**
 * Scrolls the agents section into view when it was asked for, one frame after the main area went back to its
 * top, then forgets the request so a later visit starts at the top.
 */
export function useAgentsAnchor(asked: boolean, scrollReset: number, forget: () => void): void {
  useEffect(() => {
    if (!asked) return;
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() => {
        const anchor = document.getElementById(AGENTS_ANCHOR);
        anchor?.scrollIntoView?.({ block: "start" });
        anchor?.focus?.({ preventScroll: true });
        forget();
      });
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, [asked, scrollReset, forget]);
}
