// The People page: the heading, the company setup for admins, the invitation and join-link cards, and the list.
import type { SessionClient } from "../../core/api";
import type { State, Store } from "../../core/state";
import type { CompanyActions } from "../../core/actions/company-actions";
import { copy } from "../../copy";
import { Button, Icon, Page, Panel } from "../../ui";
import { CompanySetup } from "../subjects";
import { People } from "./People";
import { TeamJoinCard } from "./TeamJoinCard";
import "./people.css";

/** What the page needs of the frame's screen props. */
export interface PeoplePlaceProps {
  store: Store;
  state: State;
  client: SessionClient | null;
  nav: { peopleInviteOpen: boolean; companySetupOpen: boolean };
  flags: { collaborator: boolean; isAdmin: boolean };
  actions: {
    company?: CompanyActions;
    navigate(patch: { peopleInviteOpen?: boolean; companySetupOpen?: boolean }): void;
  };
}

export function PeoplePlace({ store, state, client, nav, flags, actions }: PeoplePlaceProps) {
  const company = actions.company;
  const admin = flags.isAdmin && !flags.collaborator && company !== undefined;
  const setupOpen = admin && nav.companySetupOpen && client !== null;
  return (
    <Page
      title={copy.people.tab}
      subtitle={copy.shell.peopleIntro}
      className="people-page"
      actions={
        admin && !setupOpen ? (
          <Button icon={<Icon name="settings" />} onClick={() => actions.navigate({ companySetupOpen: true })}>
            {copy.shell.setUpCompany}
          </Button>
        ) : null
      }
    >
      <div className="people-page__body">
        {setupOpen ? (
          <CompanySetup
            store={store}
            token={client.token}
            active
            onClose={() => actions.navigate({ companySetupOpen: false })}
          />
        ) : null}
        {client ? (
          <div className="people-page__cards">
            <Panel
              title={copy.setup.emailCardTitle}
              description={copy.team.inviteCardBody}
              className="people-invite-card"
            >
              <Button
                variant="primary"
                icon={<Icon name="plus" />}
                onClick={() => actions.navigate({ peopleInviteOpen: true })}
              >
                {copy.shell.addPeople}
              </Button>
            </Panel>
            <TeamJoinCard
              token={client.token}
              companyName={state.companyName ?? state.settings?.name ?? "Orvanet"}
              isAdmin={flags.isAdmin}
            />
          </div>
        ) : null}
        {setupOpen ? null : (
          <People
            showInvite={nav.peopleInviteOpen}
            onCloseInvite={() => actions.navigate({ peopleInviteOpen: false })}
            people={state.people}
            areas={state.areas.filter((a) => a.archivedAt == null)}
            meId={state.meId}
            onInvite={company && client ? (emails, access, owns) => company.invitePeople(emails, access, owns) : null}
            {...(admin
              ? {
                  onSetAccess: (personId: string, change: Parameters<CompanyActions["setPersonAccess"]>[1]) =>
                    company.setPersonAccess(personId, change),
                  onSetAdmin: (personId: string, isAdmin: boolean) => company.setPersonAdmin(personId, isAdmin),
                }
              : {})}
            onDeactivate={admin ? (personId) => company.deactivatePerson(personId) : null}
          />
        )}
      </div>
    </Page>
  );
}
