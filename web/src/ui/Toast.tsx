// The one transient notice of the window: a newer toast replaces the shown one, which leaves after 8 s (the
// clock waits while the pointer or focus is on it). Render <ToastRegion /> once, near the root.
import { useEffect, useState, useSyncExternalStore } from "react";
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

export function ToastRegion() {
  const toast = useCurrentToast();
  const [held, setHeld] = useState(false);
  const [focused, setFocused] = useState(false);
  const paused = held || focused;

  useEffect(() => {
    if (!toast || paused) return;
    const timer = setTimeout(() => dismissToast(toast.id), TOAST_DURATION_MS);
    return () => clearTimeout(timer);
  }, [toast, paused]);

  useEffect(() => {
    if (!toast) {
      setHeld(false);
      setFocused(false);
    }
  }, [toast]);

  const tone = toast?.tone ?? "info";
  const card = toast ? (
    <div
      className={cx("ui-toast", `ui-toast--${tone}`)}
      onPointerEnter={() => setHeld(true)}
      onPointerLeave={() => setHeld(false)}
      onFocus={() => setFocused(true)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocused(false);
      }}
    >
      <p className="ui-toast__text">{toast.text}</p>
      {toast.action ? (
        <Button
          size="sm"
          variant="ghost"
          className="ui-toast__action"
          onClick={() => {
            const run = toast.action!.run;
            dismissToast(toast.id);
            run();
          }}
        >
          {toast.action.label}
        </Button>
      ) : null}
      <IconButton className="ui-toast__dismiss" size="sm" label={copy.ui.dismiss} icon={<Icon name="close" size={14} />} onClick={() => dismissToast(toast.id)} tooltip={false} />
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
