// Connections as a place of the frame: the page with its agents section, scrolled to the agents when asked.
import { useCallback } from "react";
import type { SessionClient } from "../../core/api";
import type { Store } from "../../core/state";
import { ConnectionsAgents } from "./ConnectionsAgents";
import { ConnectionsPage, useAgentsAnchor } from "./ConnectionsPage";

/** What the place needs of the frame's screen props (they fit it). */
export interface ConnectionsPlaceProps {
  store: Store;
  client: SessionClient | null;
  draftAccount: string;
  session: { companyId: string; personId: string } | null;
  nav: { aiAgents: boolean; scrollReset: number };
  flags: { collaborator: boolean; isAdmin: boolean };
  actions: {
    navigate(patch: { aiAgents?: boolean; companySetupOpen?: boolean }): void;
    showPlace(place: "people"): void;
    openAi(agents: boolean): void;
  };
}

export function ConnectionsPlace({ store, client, draftAccount, session, nav, flags, actions }: ConnectionsPlaceProps) {
  const forget = useCallback(() => actions.navigate({ aiAgents: false }), [actions]);
  useAgentsAnchor(nav.aiAgents, nav.scrollReset, forget);
  const canManage = session !== null && flags.isAdmin && !flags.collaborator;
  const token = client?.token ?? null;
  return (
    <ConnectionsPage
      agents={<ConnectionsAgents store={store} token={token} />}
      onAskAi={() => actions.openAi(false)}
      canManage={canManage}
      token={token}
      account={draftAccount}
      onReview={() => {
        // People for this account first (which closes the setup), then its company setup open.
        actions.showPlace("people");
        actions.navigate({ companySetupOpen: true });
      }}
    />
  );
}
