// A short confirmation after a save the person asked for: one card at a time, which leaves by itself unless the
// person is pointing at it or working inside it.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type FocusEvent } from "react";
import { copy } from "../copy";
import { useStorageStatus } from "../core/persist/use-storage-status";
import "./save-feedback.css";

export const FEEDBACK_SHOW_MS = 6_000;
export const FEEDBACK_EXIT_MS = 200;
/** How long "saved" stays after a save that was long enough to show "saving". */
export const SAVED_SHOW_MS = 2_000;

interface FeedbackMessage {
  id: string;
  serial: number;
  text: string;
}

interface Surface {
  clear(): void;
  show(message: FeedbackMessage): void;
}

const surfaces = new Set<Surface>();
let currentAccount: string | undefined;
// Advanced on every account change, so a save that finishes after a switch confirms nothing.
let generation = 0;
let serial = 0;

/** Runs the task and, when it succeeds under the same account, confirms it with the text. */
export async function withSaveFeedback<T>(task: Promise<T> | (() => Promise<T>), text: string): Promise<T> {
  for (const surface of [...surfaces]) surface.clear();
  const account = currentAccount;
  const started = generation;
  const result = await (typeof task === "function" ? task() : task);
  if (account === currentAccount && started === generation) {
    serial += 1;
    const message = { id: `save-feedback-${serial}`, serial, text };
    for (const surface of [...surfaces]) surface.show(message);
  }
  return result;
}

export function SaveFeedback({ account }: { account: string }): JSX.Element {
  const [message, setMessage] = useState<FeedbackMessage | null>(null);

  useLayoutEffect(() => {
    if (currentAccount !== account) {
      currentAccount = account;
      generation += 1;
    }
    setMessage(null);
  }, [account]);

  useEffect(() => {
    const surface: Surface = { clear: () => setMessage(null), show: setMessage };
    surfaces.add(surface);
    return () => {
      surfaces.delete(surface);
    };
  }, []);

  const gone = useCallback((id: string) => setMessage((shown) => (shown?.id === id ? null : shown)), []);

  // The save status: "saving" while a write runs long enough to show, then "saved" for a moment. A failure is
  // told by its own notice, and a confirmation card says more than this line.
  const status = useStorageStatus();
  const [justSaved, setJustSaved] = useState(false);
  const wasSaving = useRef(false);
  useEffect(() => {
    if (status === "saving") {
      wasSaving.current = true;
      setJustSaved(false);
      return;
    }
    const after = wasSaving.current && status === "saved";
    wasSaving.current = false;
    setJustSaved(after);
    if (!after) return;
    const timer = setTimeout(() => setJustSaved(false), SAVED_SHOW_MS);
    return () => clearTimeout(timer);
  }, [status]);
  const line = message ? null : status === "saving" ? copy.core.saving : justSaved ? copy.core.savedHere : null;

  return (
    <div className="save-feedback" role="status" aria-live="polite" aria-atomic="true">
      {message && <FeedbackCard key={message.id} message={message} onGone={gone} />}
      {line ? <p className="save-feedback__status">{line}</p> : null}
    </div>
  );
}

function FeedbackCard({ message, onGone }: { message: FeedbackMessage; onGone: (id: string) => void }): JSX.Element {
  const card = useRef<HTMLDivElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  const hovered = useRef(false);
  const focused = useRef(false);
  const leavingNow = useRef(false);
  const focusBefore = useRef<HTMLElement | null>(null);
  const [leaving, setLeaving] = useState(false);

  const leave = useCallback(() => {
    if (leavingNow.current) return;
    leavingNow.current = true;
    clearTimeout(timer.current);
    setLeaving(true);
    timer.current = setTimeout(() => onGone(message.id), FEEDBACK_EXIT_MS);
  }, [message.id, onGone]);

  const schedule = useCallback(() => {
    clearTimeout(timer.current);
    timer.current = setTimeout(leave, FEEDBACK_SHOW_MS);
  }, [leave]);

  // Stay while pointed at or focused; the countdown starts again once both have left.
  const hold = (): void => {
    if (!leavingNow.current) clearTimeout(timer.current);
  };
  const release = (): void => {
    if (!leavingNow.current && !hovered.current && !focused.current) schedule();
  };

  useEffect(() => {
    schedule();
    return () => clearTimeout(timer.current);
  }, [schedule]);

  const inside = (node: EventTarget | null): boolean => node instanceof Node && !!card.current?.contains(node);

  const onFocus = (event: FocusEvent<HTMLDivElement>): void => {
    if (!inside(event.relatedTarget)) {
      focusBefore.current = event.relatedTarget instanceof HTMLElement ? event.relatedTarget : null;
    }
    focused.current = true;
    hold();
  };
  const onBlur = (event: FocusEvent<HTMLDivElement>): void => {
    if (inside(event.relatedTarget)) return;
    focused.current = false;
    release();
  };

  const dismiss = (): void => {
    const heldFocus = inside(document.activeElement);
    leave();
    const before = focusBefore.current;
    if (heldFocus && before?.isConnected) before.focus({ preventScroll: true });
  };

  return (
    <div
      ref={card}
      className="save-feedback__card"
      data-leaving={leaving ? "" : undefined}
      onPointerEnter={() => {
        hovered.current = true;
        hold();
      }}
      onPointerLeave={() => {
        hovered.current = false;
        release();
      }}
      onFocus={onFocus}
      onBlur={onBlur}
    >
      <span className="save-feedback__check" aria-hidden="true">
        ✓
      </span>
      <span className="save-feedback__text">{message.text}</span>
      <button type="button" className="save-feedback__dismiss" aria-label={copy.core.feedbackDismiss} onClick={dismiss}>
        ×
      </button>
    </div>
  );
}
