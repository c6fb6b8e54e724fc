// What to do with a verified e-mail address: open one of its companies, accept an invitation or create a
// company. The boot registers `handleVerifiedEntry` with the session vault; the component shows nothing until
// it is asked.
import { useState, type FormEvent } from "react";
import { cutToUnits, trimText } from "@orvanet/shared";
import {
  authorizeVerifiedCreation,
  createCompany,
  type DesktopProof,
  type Session,
  type VerifiedEntry,
  failureText,
} from "../../core/api";
import { discardSession, openVerifiedCompany } from "../../core/session";
import { CREATE_COMPANY_KEY, markFirstRequest, wantsNewCompany, writeTabKey } from "../../core/session/first-request";
import { copy } from "../../copy";
import { Button, Dialog, Notice, TextArea, TextField } from "../../ui";
import { questionSlot, useQuestion, type Asked } from "./question";
import "./sign-in.css";

interface EntryQuestion {
  entry: VerifiedEntry;
  desktop?: DesktopProof;
}

const slot = questionSlot<EntryQuestion, Session>(() => new Error(copy.accounts.signInCanceled));

/** Asks which destination to open; the boot hands this to `onVerifiedEntry`. */
export function handleVerifiedEntry(entry: VerifiedEntry, desktop?: DesktopProof): Promise<Session> {
  return slot.ask(desktop ? { entry, desktop } : { entry });
}

interface Destination {
  companyId: string;
  label: string;
}

function destinations(entry: VerifiedEntry): Destination[] {
  const list: Destination[] = [];
  for (const option of Array.isArray(entry.choose) ? entry.choose : []) {
    list.push({ companyId: option.companyId, label: copy.accounts.entryOpen(option.name || option.companyId) });
  }
  for (const invitation of Array.isArray(entry.invitations) ? entry.invitations : []) {
    if (list.some((d) => d.companyId === invitation.companyId)) continue;
    list.push({
      companyId: invitation.companyId,
      label: copy.accounts.entryJoin(invitation.name || invitation.companyId),
    });
  }
  return list;
}

/** The company's delivery windows until its owner changes them. */
export const WINDOWS = ["09:00", "13:00", "16:30"];
const NAME_MAX = 60;
const PERSON_MAX = 80;
const SUBJECTS_MAX = 12;

/** The subject names of the form: one a line, trimmed, distinct, at most twelve. */
export function subjectLines(text: string): string[] {
  const out: string[] = [];
  for (const line of text.split(/\r?\n/)) {
    const name = cutToUnits(trimText(line), NAME_MAX);
    if (name !== "" && !out.some((seen) => seen.toLowerCase() === name.toLowerCase())) out.push(name);
  }
  return out.slice(0, SUBJECTS_MAX);
}

function zone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  } catch {
    return "UTC";
  }
}

function CreateCompanyForm({ asked, onBack }: { asked: Asked<EntryQuestion, Session>; onBack: () => void }) {
  const { entry, desktop } = asked.question;
  const [company, setCompany] = useState("");
  const [name, setName] = useState("");
  const [subjects, setSubjects] = useState("");
  const [errors, setErrors] = useState<{ company?: string; name?: string }>({});
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const companyName = cutToUnits(trimText(company), NAME_MAX);
    const ownerName = cutToUnits(trimText(name), PERSON_MAX);
    const missing = {
      company: companyName === "" ? copy.signin.companyNameMissing : undefined,
      name: ownerName === "" ? copy.signin.yourNameMissing : undefined,
    };
    setErrors(missing);
    if (missing.company || missing.name) return;
    setBusy(true);
    setError(null);
    try {
      const proof = await authorizeVerifiedCreation(entry.ticket, desktop);
      const areas = subjectLines(subjects);
      const created = await createCompany({
        ...(desktop ? { desktop } : {}),
        ownerVerificationToken: proof.ownerVerificationToken,
        name: companyName,
        timezone: zone(),
        industry: null,
        batchWindows: WINDOWS,
        owner: { name: ownerName, email: proof.email },
        areas: areas.map((area) => ({ name: area, ownerName, fallbackName: null })),
        invites: [],
        ...(Array.isArray(entry.choose) && entry.choose.length > 0 ? { anotherCompany: true } : {}),
      });
      const session: Session = {
        token: created.sessionToken,
        companyId: created.companyId,
        personId: created.ownerId,
        expiresAt: "",
      };
      // A newer question replaced this one meanwhile: the session it finished is not kept.
      if (slot.current() !== asked) {
        discardSession(session.token);
        return;
      }
      markFirstRequest(
        created.ownerId,
        areas.slice(0, 3).map((area) => copy.signin.exampleFor(area)),
      );
      writeTabKey(CREATE_COMPANY_KEY, null);
      asked.answer(session);
    } catch (reason) {
      setError(failureText(reason));
    } finally {
      setBusy(false);
    }
  };

  return (
    <form className="ui-stack" onSubmit={(event) => void submit(event)} noValidate id="entry-create">
      <p className="signin-hint">{copy.signin.signedInAs(entry.email)}</p>
      <TextField
        label={copy.signin.companyNameLabel}
        required
        value={company}
        onChange={(event) => setCompany(event.target.value)}
        maxLength={NAME_MAX}
        autoComplete="organization"
        error={errors.company}
        autoFocus
      />
      <TextField
        label={copy.signin.yourNameLabel}
        required
        value={name}
        onChange={(event) => setName(event.target.value)}
        maxLength={PERSON_MAX}
        autoComplete="name"
        error={errors.name}
      />
      <TextArea
        label={copy.signin.subjectsLabel}
        hint={copy.signin.subjectsHint}
        optional
        value={subjects}
        onChange={(event) => setSubjects(event.target.value)}
        rows={4}
      />
      {error ? <Notice tone="error">{error}</Notice> : null}
      <div className="signin-actions ui-row--end">
        <Button onClick={onBack} disabled={busy}>
          {copy.signin.back}
        </Button>
        <Button type="submit" variant="primary" loading={busy}>
          {busy ? copy.signin.creating : copy.signin.createButton}
        </Button>
      </div>
    </form>
  );
}

export function VerifiedEntryFlow() {
  const asked = useQuestion(slot);
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [mode, setMode] = useState<{ asked: Asked<EntryQuestion, Session>; creating: boolean } | null>(null);
  if (!asked) return null;
  const { entry, desktop } = asked.question;
  // A person who stepped out of a company to create one goes straight to the form.
  const creating = mode?.asked === asked ? mode.creating : wantsNewCompany();
  const open = async (companyId: string) => {
    setBusy(companyId);
    setError(null);
    try {
      const session = await openVerifiedCompany(entry.ticket, companyId, desktop);
      // A newer question replaced this one meanwhile: the session it finished is not kept.
      if (slot.current() !== asked) discardSession(session.token);
      else asked.answer(session);
    } catch (reason) {
      setError(failureText(reason));
    } finally {
      setBusy(null);
    }
  };
  const list = destinations(entry);
  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (!open) asked.cancel();
      }}
      title={creating ? copy.signin.createTitle : copy.accounts.entryTitle}
      size="sm"
      dismissible={busy === null}
      footer={
        creating ? undefined : (
          <Button onClick={() => asked.cancel()} disabled={busy !== null}>
            {copy.accounts.cancel}
          </Button>
        )
      }
    >
      {creating ? (
        <CreateCompanyForm key={entry.ticket} asked={asked} onBack={() => setMode({ asked, creating: false })} />
      ) : (
        <div className="ui-stack">
          {list.length === 0 ? <p className="signin-lead">{copy.accounts.entryNone}</p> : null}
          <ul className="signin-choices">
            {list.map((destination) => (
              <li key={destination.companyId}>
                <Button
                  block
                  onClick={() => void open(destination.companyId)}
                  loading={busy === destination.companyId}
                  disabled={busy !== null && busy !== destination.companyId}
                >
                  {destination.label}
                </Button>
              </li>
            ))}
            <li>
              <Button
                block
                variant={list.length === 0 ? "primary" : "ghost"}
                onClick={() => setMode({ asked, creating: true })}
                disabled={busy !== null}
              >
                {copy.signin.entryCreate}
              </Button>
            </li>
          </ul>
          {error ? <Notice tone="error">{error}</Notice> : null}
        </div>
      )}
    </Dialog>
  );
}
