// The host's side of the page: updates, the shell's Box request and the window's keyboard shortcuts.
import { useEffect } from "react";
import { copy } from "../../copy";
import type { Controller } from "../controller";
import { rememberUpdate } from "../host/update-memory";
import type { UpdateState } from "../host/updates";
import { showPlace, type NavPatch } from "../navigation";

/** 37. The update watch runs for as long as the controller is mounted. */
export function useUpdates(c: Controller): void {
  const { deps, setUpdate } = c;
  useEffect(() => {
    return deps.platform.watchForUpdates((next) => {
      rememberUpdate(next);
      setUpdate(next);
    });
  }, [deps, setUpdate]);
}

/** Installs the downloaded update after saving, rendering each state before the next step begins. */
export function installUpdate(c: Controller, render: (next: UpdateState) => void): Promise<void> {
  const { deps, store } = c;
  return deps.platform.installAvailableUpdate(
    () => deps.platform.prepareForUpdate(store),
    (next) => {
      rememberUpdate(next);
      render(next);
    },
  );
}

/** 40. The tray's "Write something" and the system-wide shortcut open the Box, except during an install. */
export function useBoxRequest(c: Controller): void {
  const { deps, navigate } = c;
  useEffect(() => {
    let live = true;
    let stop: (() => void) | null = null;
    void deps.platform
      .onOpenBox(() => {
        if (!deps.platform.isUpdateInstalling()) navigate({ overlay: "box" });
      })
      .then((unlisten) => {
        if (live) stop = unlisten;
        else unlisten();
      });
    return () => {
      live = false;
      stop?.();
    };
  }, [deps, navigate]);
}

function typing(target: EventTarget | null): boolean {
  const element = target as HTMLElement | null;
  const tag = element?.tagName;
  return tag === "INPUT" || tag === "TEXTAREA" || tag === "SELECT";
}

export interface ShortcutInput {
  key: string;
  ctrlOrCmd: boolean;
  typing: boolean;
  /** A layer or a field already acted on the key (a sheet closed, a search cleared). */
  handled: boolean;
  installing: boolean;
  severalCompanies: boolean;
  collaborator: boolean;
  overlayOpen: boolean;
  itemOpen: boolean;
}

/** `focusSearch`: the top bar's search field takes the focus once the frame shows it. */
export type ShortcutOutcome = { prevent: boolean; nav?: NavPatch; notice?: string; focusSearch?: boolean } | null;

/** The shortcut table, checked in order; null leaves the key alone. */
export function shortcut(input: ShortcutInput): ShortcutOutcome {
  if (input.installing) return { prevent: true };
  // Escape that closed a sheet over the item page must not close the page as well: one key, one layer.
  if (input.handled) return null;
  const { key, ctrlOrCmd } = input;
  if (ctrlOrCmd && key === " ") return { prevent: true, nav: { overlay: "box" } };
  // The search lies under any item page: going to it closes the page. A sheet or dialog on top keeps the keys.
  if (ctrlOrCmd && (key === "f" || key === "F")) {
    if (input.overlayOpen) return null;
    return { prevent: true, focusSearch: true, ...(input.itemOpen ? { nav: { openItemId: null } } : {}) };
  }
  if (key === "F1") return input.overlayOpen ? { prevent: true } : { prevent: true, nav: { overlay: "shortcuts" } };
  if (ctrlOrCmd && key === ",") return { prevent: true, nav: { overlay: "settings", settingsOpenOn: "profile" } };
  if (ctrlOrCmd && key === ".")
    return input.severalCompanies ? { prevent: true, nav: { companyMenuOpen: true } } : null;
  if ((key === "m" || key === "M") && !ctrlOrCmd && !input.typing) {
    if (input.collaborator) return { prevent: false, notice: copy.shell.subjectsMembersOnly };
    return { prevent: false, nav: showPlace("subjects", { subjectsEditing: true }) };
  }
  if (key === "?" && !input.typing) return { prevent: false, nav: { overlay: "shortcuts" } };
  if (key === "Escape") {
    if (input.overlayOpen) return { prevent: false, nav: { overlay: "none" } };
    if (input.itemOpen) return { prevent: false, nav: { openItemId: null } };
  }
  return null;
}

function focusSearch(): void {
  const field = document.querySelector<HTMLInputElement>(".frame-search input");
  field?.focus();
  field?.select();
}

/** 43. The window's key presses, through the shortcut table. */
export function useShortcuts(c: Controller): void {
  const { deps, navigate, setNotice, severalCompanies, collaborator } = c;
  const overlayOpen = c.nav.overlay !== "none";
  const itemOpen = c.nav.openItemId !== null;
  useEffect(() => {
    const pressed = (event: KeyboardEvent) => {
      const outcome = shortcut({
        key: event.key,
        ctrlOrCmd: event.ctrlKey || event.metaKey,
        typing: typing(event.target),
        handled: event.defaultPrevented,
        installing: deps.platform.isUpdateInstalling(),
        severalCompanies,
        collaborator,
        overlayOpen,
        itemOpen,
      });
      if (!outcome) return;
      if (outcome.prevent) event.preventDefault();
      if (outcome.nav) navigate(outcome.nav);
      if (outcome.notice) setNotice(outcome.notice);
      if (outcome.focusSearch) requestAnimationFrame(focusSearch);
    };
    window.addEventListener("keydown", pressed);
    return () => window.removeEventListener("keydown", pressed);
  }, [deps, navigate, setNotice, severalCompanies, collaborator, overlayOpen, itemOpen]);
}
