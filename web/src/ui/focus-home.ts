// Where keyboard focus goes when what held it is gone: the heading of the main content a person now sees (the
// top dialog itself while one is open), never the page body, so that the next key press and Tab start from
// the place the person is in.
import { useEffect } from "react";

/** Whether an element is on screen: not hidden, not under a hidden or inert part of the page. */
export function isShown(element: Element): boolean {
  if (!element.isConnected || element.closest("[inert]") !== null) return false;
  const check = (element as Element & { checkVisibility?: () => boolean }).checkVisibility;
  // Without a layout (tests' documents) the hidden attribute is what hides.
  return typeof check === "function" ? check.call(element) : element.closest("[hidden]") === null;
}

/** Whether focus is nowhere a person can act from: on no element, the page body, or an element that left. */
export function focusIsNowhere(doc: Document): boolean {
  const at = doc.activeElement;
  return at === null || at === doc.body || at === doc.documentElement || !isShown(at);
}

function focusable(element: HTMLElement): HTMLElement {
  if (!element.hasAttribute("tabindex")) element.tabIndex = -1;
  return element;
}

/** The top dialog on screen, if any. */
function topDialog(doc: Document): HTMLElement | null {
  const dialogs = [...doc.querySelectorAll<HTMLElement>('[role="dialog"], [role="alertdialog"]')].filter(isShown);
  return dialogs.at(-1) ?? null;
}

/**
 * The element that takes focus when nothing else is defined: the top dialog when one is open, else the first
 * heading of the main content on screen (the last one in the page: a page over the frame comes after it), else
 * that main content itself.
 */
export function focusHomeOf(doc: Document): HTMLElement | null {
  const dialog = topDialog(doc);
  if (dialog) return dialog;
  const main = [...doc.querySelectorAll<HTMLElement>('main, [role="main"]')].filter(isShown).at(-1);
  if (!main) return null;
  const heading = [...main.querySelectorAll<HTMLElement>("h1")].find(isShown);
  return heading ?? main;
}

/** Moves focus to the place the person is in; false when the page has none. */
export function focusHome(doc: Document = document): boolean {
  const home = focusHomeOf(doc);
  if (!home) return false;
  focusable(home).focus({ preventScroll: true });
  return doc.activeElement === home;
}

/**
 * Watches `doc` until the returned function is called: when the focused element leaves the page, is hidden or
 * goes under an inert part, and nothing has taken focus once the page's own moves (a layer giving focus back)
 * are done, focus goes home. A click on the page's background leaves focus on the body as the browser does.
 */
export function keepFocusHome(doc: Document): () => void {
  const view = doc.defaultView;
  if (!view) return () => {};
  let last: Element | null = null;
  let timer: number | undefined;
  const onFocus = (event: FocusEvent) => {
    if (event.target instanceof Element) last = event.target;
  };
  const check = () => {
    // Cheap first: most changes happen while focus sits on an element in the page.
    const at = doc.activeElement;
    if (timer !== undefined || last === null) return;
    if (at !== null && at !== doc.body && at.isConnected && at.closest("[inert], [hidden]") === null) return;
    if (isShown(last)) return;
    // Layers give focus back on a timer of their own: this runs after them.
    timer = view.setTimeout(() => {
      timer = undefined;
      if (last !== null && !isShown(last) && focusIsNowhere(doc)) focusHome(doc);
    }, 0);
  };
  const observer = new view.MutationObserver(check);
  observer.observe(doc.documentElement, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ["hidden", "inert"],
  });
  doc.addEventListener("focusin", onFocus, true);
  return () => {
    observer.disconnect();
    doc.removeEventListener("focusin", onFocus, true);
    if (timer !== undefined) view.clearTimeout(timer);
  };
}

/** Called once by the application controller: keeps focus home for as long as it is mounted. */
export function useFocusHome(): void {
  useEffect(() => {
    if (typeof document === "undefined") return;
    return keepFocusHome(document);
  }, []);
}
