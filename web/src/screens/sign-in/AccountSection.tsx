// Settings' account part: the companies this device holds (switch, add, create, or add subjects instead) and
// signing out. Every action reloads the page; a failure is shown here.
import { useState } from "react";
import { copy } from "../../copy";
import { Avatar, Badge, Button, Icon, Notice, Panel } from "../../ui";
import type { CompanyEntry } from "./CompanyDialog";
import "./sign-in.css";

export interface SettingsCompanies {
  list: readonly CompanyEntry[];
  full: boolean;
  onSwitch: (company: CompanyEntry) => Promise<void>;
  onAdd: () => Promise<void>;
  onCreate: () => Promise<void>;
  /** Members: add subjects to this company instead of creating another. */
  onAddSubjects?: () => void;
}

export interface AccountSectionProps {
  /** The person's name, " · " and the company's name. */
  accountLabel: string;
  companyName: string;
  companies: SettingsCompanies;
  onSignOut: () => Promise<void>;
}

export function AccountSection({ accountLabel, companyName, companies, onSignOut }: AccountSectionProps) {
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const run = async (key: string, action: () => Promise<void>, fallback: string) => {
    setBusy(key);
    setError(null);
    try {
      await action();
    } catch (reason) {
      setError(reason instanceof Error && reason.message !== "" ? reason.message : fallback);
      setBusy(null);
    }
  };
  const working = busy !== null;
  return (
    <div className="ui-stack">
      <Panel title={copy.signin.companiesTitle} description={copy.signin.companiesHint}>
        <ul className="signin-choices">
          {companies.list.map((company) => {
            const key = `${company.companyId}:${company.personId}`;
            return (
              <li key={key} className="account-company">
                <Avatar name={company.name} size="sm" square decorative />
                <span className="account-company__name ui-truncate">{company.name}</span>
                {company.current ? (
                  <Badge tone="accent">{copy.signin.current}</Badge>
                ) : (
                  <Button
                    size="sm"
                    onClick={() => void run(key, () => companies.onSwitch(company), copy.shell.companyNotOpened)}
                    loading={busy === key}
                    disabled={working && busy !== key}
                  >
                    {copy.signin.switchCompany}
                  </Button>
                )}
              </li>
            );
          })}
        </ul>
        {companies.full ? <p className="signin-hint">{copy.companies.full(companies.list.length)}</p> : null}
        <div className="signin-actions">
          <Button
            icon={<Icon name="plus" />}
            onClick={() => void run("add", companies.onAdd, copy.err.generic)}
            loading={busy === "add"}
            disabled={companies.full || (working && busy !== "add")}
          >
            {copy.signin.addCompany}
          </Button>
          <Button
            onClick={() => void run("create", companies.onCreate, copy.err.generic)}
            loading={busy === "create"}
            disabled={companies.full || (working && busy !== "create")}
          >
            {copy.signin.createCompany}
          </Button>
        </div>
        {companies.onAddSubjects ? (
          <div className="ui-row ui-row--between account-subjects">
            <p className="signin-hint">{copy.signin.addSubjectsInstead}</p>
            <Button variant="ghost" size="sm" onClick={companies.onAddSubjects} disabled={working}>
              {copy.signin.addSubjects}
            </Button>
          </div>
        ) : null}
      </Panel>
      <Panel title={copy.signin.signOutTitle} description={accountLabel}>
        <p className="signin-hint">{copy.signin.signOutHint(companyName)}</p>
        <div className="signin-actions">
          <Button
            variant="danger"
            onClick={() => void run("signout", onSignOut, copy.shell.signOutFailed)}
            loading={busy === "signout"}
            disabled={working && busy !== "signout"}
          >
            {busy === "signout" ? copy.signin.signingOut : copy.shell.signOutDevice}
          </Button>
        </div>
      </Panel>
      {error ? <Notice tone="error">{error}</Notice> : null}
    </div>
  );
}
