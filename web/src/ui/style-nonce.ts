// The page's style nonce for style elements inserted at run time. The shell writes a fresh nonce into the
// document's own style element and allows only that nonce in the policy; the scroll lock of dialogs, menus and
// popovers inserts a style element of its own, which the page drops unless it carries the same nonce.
import { setNonce } from "get-nonce";

let known: string | undefined;

/** The nonce of the document's first nonce'd style element, or undefined outside a served document. */
export function styleNonce(
  doc: Document | undefined = typeof document === "undefined" ? undefined : document,
): string | undefined {
  if (known !== undefined) return known;
  const element = doc?.querySelector<HTMLElement>("style[nonce]");
  // Browsers hide the attribute once the element is parsed; the property keeps the value.
  const value = element ? element.nonce || element.getAttribute("nonce") || "" : "";
  if (value !== "") known = value;
  return known;
}

/** Hands the page's nonce to the style-element writer the Radix primitives share. Safe to call often. */
export function applyStyleNonce(doc?: Document): void {
  const nonce = styleNonce(doc);
  if (nonce) setNonce(nonce);
}

applyStyleNonce();
