// While an account change runs the page takes no input: a click or key press after its save would be lost in
// the reload. The whole document goes inert (the frame, its dialogs and menus alike) and key presses stop at
// the window before any shortcut sees them.

function stop(event: Event): void {
  event.preventDefault();
  event.stopImmediatePropagation();
}

const KEY_EVENTS = ["keydown", "keypress", "keyup"] as const;

/** Freezes the page; returns the function that gives it back. */
export function freezePage(doc: Document = document): () => void {
  const body = doc.body;
  const view = doc.defaultView;
  const wasInert = body.hasAttribute("inert");
  body.setAttribute("inert", "");
  body.setAttribute("aria-busy", "true");
  for (const type of KEY_EVENTS) view?.addEventListener(type, stop, true);
  let thawed = false;
  return () => {
    if (thawed) return;
    thawed = true;
    for (const type of KEY_EVENTS) view?.removeEventListener(type, stop, true);
    if (!wasInert) body.removeAttribute("inert");
    body.removeAttribute("aria-busy");
  };
}
