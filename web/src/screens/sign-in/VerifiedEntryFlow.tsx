// What to do with a verified e-mail address: open one of its companies or accept an invitation. Loading this
// boot registers `handleVerifiedEntry` with the session vault; the component shows nothing until it is asked.
import { useState } from "react";
import {
  openVerifiedCompany,
  type DesktopProof,
  type Session,
  type VerifiedEntry
} from "../../core/api";
import { discardSession } from "../../core/session";
import { copy } from "../../copy";
import { questionSlot, useQuestion } from "./question";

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
    list.push({ companyId: invitation.companyId, label: copy.accounts.entryJoin(invitation.name || invitation.companyId) });
  }
  return list;
}

export function VerifiedEntryFlow() {
  const asked = useQuestion(slot);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  if (!asked) return null;
  const { entry, desktop } = asked.question;
  const open = async (companyId: string) => {
    setBusy(true);
    setError(null);
    try {
      const session = await openVerifiedCompany(entry.ticket, companyId, desktop);
      // A newer question replaced this one meanwhile: the session it finished is not kept.
      if (slot.current() !== asked) discardSession(session.token);
      else asked.answer(session);
    } catch (reason) {
      setError(reason instanceof Error ? reason.message : copy.err.generic);
    } finally {
      setBusy(false);
    }
  };
  const list = destinations(entry);
  return (
    <div className="overlay">
      <section className="boot-card" role="dialog" aria-modal="true" aria-labelledby="verified-entry-title">
        <h1 id="verified-entry-title">{copy.accounts.entryTitle}</h1>
        {list.length === 0 ? <p>{copy.accounts.entryNone}</p> : null}
        <ul className="choice-list">
          {list.map((destination) => (
            <li key={destination.companyId}>
              <button type="button" className="button-secondary" disabled={busy} onClick={() => void open(destination.companyId)}>
                {destination.label}
              </button>
            </li>
          ))}
        </ul>
        {error ? <p role="alert">{error}</p> : null}
        <div className="boot-actions">
          <button type="button" className="button-secondary" onClick={() => asked.cancel()}>
            {copy.accounts.cancel}
          </button>
        </div>
      </section>
    </div>
  );
}
