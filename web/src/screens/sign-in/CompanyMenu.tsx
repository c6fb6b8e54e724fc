// The company menu and the company button wired to the device's sign-ins: the current one first, each named by
// its company ("This company", "Another company" while unknown); switching and adding go through the
// controller's account change.
import type { SessionAccount, SignIn } from "../../core/api";
import { MAX_SIGN_INS, sameSignIn, signIns } from "../../core/session";
import { copy } from "../../copy";
import { CompanyButton, CompanyDialog, type CompanyEntry } from "./CompanyDialog";

type Change =
  { kind: "signout" | "add" | "create" } | { kind: "switch"; target: { companyId: string; personId: string } };

/** The company menu's entries: the held sign-ins, the current first. */
export function companyEntries(
  held: readonly SignIn[],
  session: SessionAccount | null,
  companyName: string | null,
): CompanyEntry[] {
  const entries = held.map((entry) => {
    const current = sameSignIn(entry, session);
    const name = current
      ? companyName || entry.companyName || copy.shell.thisCompany
      : entry.companyName || copy.shell.anotherCompany;
    return { companyId: entry.companyId, personId: entry.personId, current, name };
  });
  return [...entries.filter((e) => e.current), ...entries.filter((e) => !e.current)];
}

export interface CompanyMenuProps {
  session: SessionAccount | null;
  companyName: string | null;
  open: boolean;
  onOpen: () => void;
  onClose: () => void;
  changeAccount: (change: Change) => Promise<void>;
}

/** The button and, while open, the menu; nothing on a device with one company. */
export function CompanyMenu({ session, companyName, open, onOpen, onClose, changeAccount }: CompanyMenuProps) {
  // Read on every render, so the menu opens on the sign-ins held now (one may have ended meanwhile).
  const held = signIns();
  if (!session || held.length < 2) return null;
  const entries = companyEntries(held, session, companyName);
  const current = entries.find((e) => e.current);
  return (
    <>
      <CompanyButton name={current?.name ?? copy.shell.thisCompany} onOpen={onOpen} />
      {open ? (
        <CompanyDialog
          companies={entries}
          onClose={onClose}
          onSwitch={(company) =>
            changeAccount({ kind: "switch", target: { companyId: company.companyId, personId: company.personId } })
          }
          {...(held.length < MAX_SIGN_INS ? { onAdd: () => changeAccount({ kind: "add" }) } : {})}
        />
      ) : null}
    </>
  );
}

/** Settings' companies and sign-out for this device, through the controller's account change. */
export function deviceAccountProps(input: {
  session: SessionAccount | null;
  companyName: string | null;
  collaborator: boolean;
  changeAccount: (change: Change) => Promise<void>;
  onAddSubjects: () => void;
}) {
  const { session, changeAccount } = input;
  if (!session) return {};
  const held = signIns();
  const full = held.length >= MAX_SIGN_INS;
  return {
    onSignOut: () => changeAccount({ kind: "signout" }),
    companies: {
      list: companyEntries(held, session, input.companyName),
      full,
      onSwitch: (company: CompanyEntry) =>
        changeAccount({ kind: "switch", target: { companyId: company.companyId, personId: company.personId } }),
      ...(full
        ? {}
        : { onAdd: () => changeAccount({ kind: "add" }), onCreate: () => changeAccount({ kind: "create" }) }),
      ...(input.collaborator ? {} : { onAddSubjects: input.onAddSubjects }),
    },
  };
}
