// The one transient notice of the window: a newer toast replaces the shown one, which leaves after 8 s (the
// clock waits while the pointer or focus is on it). Render <ToastRegion /> once, near the root.
import { useEffect, useRef, useState, useSyncExternalStore } from "react";
import { copy } from "../copy";
import { Button, IconButton } from "./Button";
import { cx } from "./cx";
import { Icon } from "./Icon";
import type { NoticeTone } from "./Notice";
import "./Toast.css";

export const TOAST_DURATION_MS = 8000;

export interface ToastInput {
  text: string;
  tone?: NoticeTone;
  /** One action (Undo, View); choosing it also closes the toast. */
  action?: { label: string; run: () => void };
}

export interface ShownToast extends ToastInput {
  id: number;
}

let shown: ShownToast | null = null;
let nextId = 1;
const listeners = new Set<() => void>();

function emit(): void {
  for (const listener of [...listeners]) listener();
}

/** Shows a toast in place of any other; returns its id. */
export function showToast(input: ToastInput): number {
  shown = { ...input, id: nextId++ };
  emit();
  return shown.id;
}

/** Closes the toast with this id (or whatever is shown). A newer toast is left alone. */
export function dismissToast(id?: number): void {
  if (!shown || (id !== undefined && shown.id !== id)) return;
  shown = null;
  emit();
}

export function currentToast(): ShownToast | null {
  return shown;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useCurrentToast(): ShownToast | null {
  return useSyncExternalStore(subscribe, currentToast, currentToast);
}

export interface ToastViewProps {
  /** What to show; null shows nothing (the live regions stay, so the next toast is announced). */
  toast: ToastInput | null;
  /** Called on a click anywhere on the toast, on its Dismiss button, and after its action. */
  onDismiss: () => void;
  /** Told when the pointer or focus arrives on the toast (true) and when both have left (false). */
  onHold?: (held: boolean) => void;
}

/** The toast as the caller holds it: for a notice whose clock lives elsewhere (the controller's notice). */
export function ToastView({ toast, onDismiss, onHold }: ToastViewProps) {
  const pointer = useRef(false);
  const focus = useRef(false);
  const tell = () => onHold?.(pointer.current || focus.current);
  useEffect(() => {
    pointer.current = false;
    focus.current = false;
  }, [toast]);
  const tone = toast?.tone ?? "info";
  const card = toast ? (
    <div
      className={cx("ui-toast", `ui-toast--${tone}`)}
      onClick={onDismiss}
      onPointerEnter={() => {
        pointer.current = true;
        tell();
      }}
      onPointerLeave={() => {
        pointer.current = false;
        tell();
      }}
      onFocus={() => {
        focus.current = true;
        tell();
      }}
      onBlur={(event) => {
        if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
        focus.current = false;
        tell();
      }}
    >
      <p className="ui-toast__text">{toast.text}</p>
      {toast.action ? (
        <Button
          size="sm"
          variant="ghost"
          className="ui-toast__action"
          onClick={(event) => {
            event.stopPropagation();
            const run = toast.action!.run;
            onDismiss();
            run();
          }}
        >
          {toast.action.label}
        </Button>
      ) : null}
      <IconButton
        className="ui-toast__dismiss"
        size="sm"
        label={copy.ui.dismiss}
        icon={<Icon name="close" size={14} />}
        tooltip={false}
        onClick={(event) => {
          event.stopPropagation();
          onDismiss();
        }}
      />
    </div>
  ) : null;

  // Both live regions stay in the page so that a toast put into them is announced.
  return (
    <div className="ui-toast-region">
      <div role="status" aria-live="polite" aria-atomic="true">
        {toast && tone !== "error" ? card : null}
      </div>
      <div role="alert" aria-atomic="true">
        {toast && tone === "error" ? card : null}
      </div>
    </div>
  );
}

/** The window's toast from `showToast`, with its 8-second clock (held while pointed at or focused). */
export function ToastRegion() {
  const toast = useCurrentToast();
  const [held, setHeld] = useState(false);

  useEffect(() => {
    if (!toast || held) return;
    const timer = setTimeout(() => dismissToast(toast.id), TOAST_DURATION_MS);
    return () => clearTimeout(timer);
  }, [toast, held]);

  useEffect(() => {
    if (!toast) setHeld(false);
  }, [toast]);

  return <ToastView toast={toast} onDismiss={() => toast && dismissToast(toast.id)} onHold={setHeld} />;
}
