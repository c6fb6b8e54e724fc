// Keeps keyboard focus inside the topmost dialog and gives it back to the control that opened it.
import { useEffect } from "react";

const FOCUSABLE = 'button, a[href], input, textarea, select, summary, [tabindex="0"]';
// The save confirmation card's button (the card is on screen outside any dialog).
const SAVE_CARD_BUTTON = ".save-feedback__card .save-feedback__dismiss";

export interface DialogFocusDeps {
  /** Whether an element is rendered (takes up space). */
  isRendered: (element: Element) => boolean;
}

let deps: DialogFocusDeps = {
  isRendered: (element) => element.getClientRects().length > 0,
};

export function setDialogFocusDeps(next?: Partial<DialogFocusDeps>): void {
  deps = { isRendered: (element) => element.getClientRects().length > 0, ...next };
}

function focusables(root: Element): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (el) => !el.hasAttribute("disabled") && deps.isRendered(el),
  );
}

/**
 * Where focus should go back to once a layer opened from `element` closes. A menu item goes with its menu when
 * the menu closes, so a layer opened from one goes back to the button that opened the menu (the outermost, for
 * a submenu).
 */
export function focusOrigin(element: Element | null): Element | null {
  let at = element;
  for (let menu = at?.closest('[role="menu"]'); menu; menu = at?.closest('[role="menu"]')) {
    const label = menu.getAttribute("aria-labelledby");
    const button = label ? menu.ownerDocument.getElementById(label) : null;
    if (!button || button === at) break;
    at = button;
  }
  return at;
}

/** Manages every dialog of `doc` until the returned function is called. */
export function manageDialogFocus(doc: Document): () => void {
  let active: HTMLElement | null = null;
  const origins = new Map<HTMLElement, Element | null>();

  const focusIsNowhere = (left: HTMLElement): boolean => {
    const at = doc.activeElement;
    return at === null || at === doc.body || !at.isConnected || left.contains(at);
  };

  const update = () => {
    const dialogs = [...doc.querySelectorAll<HTMLElement>('[role="dialog"]')];
    const top = dialogs.at(-1) ?? null;
    if (top === active) return;
    const previous = active;
    if (top && !origins.has(top)) origins.set(top, focusOrigin(doc.activeElement));
    for (const dialog of dialogs) {
      dialog.setAttribute("aria-modal", dialog === top ? "true" : "false");
      dialog.setAttribute("aria-hidden", dialog === top ? "false" : "true");
    }
    if (top) {
      if (!top.hasAttribute("tabindex")) top.tabIndex = -1;
      const back = previous ? origins.get(previous) : undefined;
      if (back instanceof HTMLElement && back.isConnected && top.contains(back)) {
        back.focus();
      } else if (!top.contains(doc.activeElement)) {
        (focusables(top)[0] ?? top).focus();
      }
    } else if (previous) {
      const back = origins.get(previous);
      if (back instanceof HTMLElement && back.isConnected && deps.isRendered(back) && focusIsNowhere(previous))
        back.focus();
    }
    for (const dialog of [...origins.keys()]) if (!dialog.isConnected) origins.delete(dialog);
    active = top;
  };

  const onKey = (event: KeyboardEvent) => {
    if (event.key !== "Tab" || !active || !active.isConnected) return;
    const dialog = active;
    const controls = focusables(dialog);
    const card = doc.querySelector<HTMLElement>(SAVE_CARD_BUTTON);
    const cardButton = card && deps.isRendered(card) ? card : null;
    const cycle = cardButton ? [...controls, cardButton] : controls;
    const first = cycle[0] ?? dialog;
    const last = cycle.at(-1) ?? dialog;
    const lastControl = controls.at(-1) ?? dialog;
    const at = doc.activeElement;
    let to: HTMLElement | null = null;
    if (event.shiftKey) {
      if (cardButton && at === cardButton) to = lastControl;
      else if (at === first || at === dialog) to = last;
    } else if (cardButton && at === lastControl && at !== dialog) {
      to = cardButton;
    } else if (at === last || !(at instanceof Node) || !dialog.contains(at)) {
      to = first;
    }
    if (!to) return;
    event.preventDefault();
    event.stopPropagation();
    to.focus();
  };

  const observer = new MutationObserver(update);
  observer.observe(doc.documentElement, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ["role"],
  });
  doc.addEventListener("keydown", onKey, true);
  update();
  return () => {
    observer.disconnect();
    doc.removeEventListener("keydown", onKey, true);
  };
}

// One manager per document, however many holders: the controller for the page's life, and each open layer of
// the design system (so that its dialogs keep focus in tests and pages without the controller too).
const held = new Map<Document, { count: number; stop: () => void }>();

/** Keeps the document's one manager running until every returned function has been called. */
export function holdDialogFocus(doc: Document): () => void {
  let entry = held.get(doc);
  if (!entry) {
    entry = { count: 0, stop: manageDialogFocus(doc) };
    held.set(doc, entry);
  }
  const own = entry;
  own.count += 1;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    own.count -= 1;
    if (own.count === 0 && held.get(doc) === own) {
      held.delete(doc);
      own.stop();
    }
  };
}

/** Called once by the application controller: every dialog of the page, for as long as it is mounted. */
export function useDialogFocus(): void {
  useEffect(() => {
    if (typeof document === "undefined") return;
    return holdDialogFocus(document);
  }, []);
}
