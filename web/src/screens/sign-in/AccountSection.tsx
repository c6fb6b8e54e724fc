// Settings' part for this device's companies (switch, add, create, or add subjects instead) and signing out.
// Every action reloads the page; a failure is shown here.
import { useState } from "react";
import { copy } from "../../copy";
import { Avatar, Badge, Button, Icon, Notice } from "../../ui";
import type { CompanyEntry } from "./CompanyDialog";
import "./sign-in.css";
import { failureText } from "../../core/api";
import { accountKey } from "../../core/records/accounts";

export interface DeviceCompanies {
  list: readonly CompanyEntry[];
  full: boolean;
  onSwitch: (company: CompanyEntry) => Promise<void>;
  onAdd?: () => Promise<void>;
  onCreate?: () => Promise<void>;
  /** Members: add subjects to this company instead of creating another. */
  onAddSubjects?: () => void;
}

export interface AccountSectionProps {
  companyName: string;
  companies?: DeviceCompanies;
  onSignOut?: () => Promise<void>;
}

export function AccountSection({ companyName, companies, onSignOut }: AccountSectionProps) {
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const run = async (key: string, action: () => Promise<void>, fallback: string) => {
    setBusy(key);
    setError(null);
    try {
      await action();
    } catch (reason) {
      setError(failureText(reason, fallback));
      setBusy(null);
    }
  };
  const working = busy !== null;
  return (
    <div className="ui-stack account-section">
      {companies ? (
        <section className="ui-stack" aria-labelledby="account-companies">
          <h4 id="account-companies" className="account-section__title">
            {copy.signin.companiesTitle}
          </h4>
          <p className="signin-hint">{copy.signin.companiesHint}</p>
          <ul className="signin-choices">
            {companies.list.map((company) => {
              const key = accountKey(company.companyId, company.personId);
              return (
                <li key={key} className="account-company">
                  <Avatar name={company.name} size="sm" square decorative />
                  <span className="account-company__name ui-truncate">{company.name}</span>
                  {company.current ? (
                    <Badge tone="accent">{copy.signin.current}</Badge>
                  ) : (
                    <Button
                      size="sm"
                      aria-label={`${copy.signin.switchCompany}: ${company.name}`}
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
            {companies.onAdd ? (
              <Button
                icon={<Icon name="plus" />}
                onClick={() => void run("add", companies.onAdd!, copy.err.generic)}
                loading={busy === "add"}
                disabled={companies.full || (working && busy !== "add")}
              >
                {copy.signin.addCompany}
              </Button>
            ) : null}
            {companies.onCreate ? (
              <Button
                onClick={() => void run("create", companies.onCreate!, copy.err.generic)}
                loading={busy === "create"}
                disabled={companies.full || (working && busy !== "create")}
              >
                {copy.signin.createCompany}
              </Button>
            ) : null}
          </div>
          {companies.onAddSubjects ? (
            <div className="ui-row ui-row--between account-subjects">
              <p className="signin-hint">{copy.signin.addSubjectsInstead}</p>
              <Button variant="ghost" size="sm" onClick={companies.onAddSubjects} disabled={working}>
                {copy.signin.addSubjects}
              </Button>
            </div>
          ) : null}
        </section>
      ) : null}
      {onSignOut ? (
        <section className="ui-stack" aria-labelledby="account-sign-out">
          <h4 id="account-sign-out" className="account-section__title">
            {copy.signin.signOutTitle}
          </h4>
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
        </section>
      ) : null}
      {error ? <Notice tone="error">{error}</Notice> : null}
    </div>
  );
}
