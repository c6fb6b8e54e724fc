// The company menu: the companies this device holds, the current one first; switching to another, or adding
// one while the device has room. Every choice reloads the page, so a failure is all it ever shows.
import { useState } from "react";
import { MAX_SIGN_INS } from "../../core/session";
import { copy } from "../../copy";
import { Avatar, Badge, Button, Dialog, Icon, Notice } from "../../ui";
import "./sign-in.css";
import { failureText } from "../../core/api";
import { accountKey } from "../../core/records/accounts";

export interface CompanyEntry {
  companyId: string;
  personId: string;
  current: boolean;
  name: string;
}

export interface CompanyDialogProps {
  companies: readonly CompanyEntry[];
  onClose: () => void;
  onSwitch: (company: CompanyEntry) => Promise<void>;
  /** Absent when the device is full. */
  onAdd?: () => Promise<void>;
}

const keyOf = (company: CompanyEntry) => accountKey(company.companyId, company.personId);

export function CompanyDialog({ companies, onClose, onSwitch, onAdd }: CompanyDialogProps) {
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const run = async (key: string, action: () => Promise<void>) => {
    setBusy(key);
    setError(null);
    try {
      await action();
    } catch (reason) {
      setError(failureText(reason, copy.shell.companyNotOpened));
      setBusy(null);
    }
  };
  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
      title={copy.signin.menuTitle}
      size="sm"
      dismissible={busy === null}
      footer={
        onAdd ? (
          <Button
            icon={<Icon name="plus" />}
            onClick={() => void run("add", onAdd)}
            loading={busy === "add"}
            disabled={busy !== null && busy !== "add"}
          >
            {copy.signin.addCompany}
          </Button>
        ) : undefined
      }
    >
      <div className="ui-stack">
        <ul className="signin-choices" aria-label={copy.signin.menuTitle}>
          {companies.map((company) => {
            const key = keyOf(company);
            return (
              <li key={key}>
                <Button
                  block
                  variant="ghost"
                  className="company-entry"
                  aria-current={company.current || undefined}
                  disabled={company.current || (busy !== null && busy !== key)}
                  loading={busy === key}
                  onClick={() => void run(key, () => onSwitch(company))}
                  icon={<Avatar name={company.name} size="sm" square decorative />}
                  iconAfter={company.current ? <Badge tone="accent">{copy.signin.current}</Badge> : undefined}
                >
                  {company.name}
                </Button>
              </li>
            );
          })}
        </ul>
        {!onAdd ? <p className="signin-hint">{copy.companies.full(MAX_SIGN_INS)}</p> : null}
        {error ? <Notice tone="error">{error}</Notice> : null}
      </div>
    </Dialog>
  );
}

export interface CompanyButtonProps {
  name: string;
  onOpen: () => void;
}

/** The company's name in the top bar; opens the company menu. */
export function CompanyButton({ name, onOpen }: CompanyButtonProps) {
  return (
    <Button
      variant="ghost"
      className="company-button"
      onClick={onOpen}
      aria-label={copy.signin.openMenu(name)}
      aria-haspopup="dialog"
      icon={<Avatar name={name} size="xs" square decorative />}
      iconAfter={<Icon name="chevronDown" size={14} />}
    >
      <span className="ui-truncate">{name}</span>
    </Button>
  );
}
