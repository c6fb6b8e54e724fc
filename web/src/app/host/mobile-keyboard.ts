// Keeps the on-screen keyboard from covering the field being typed into on touch-first devices.

/** How much taller the window must be than what is visible before the keyboard counts as open. */
export const KEYBOARD_THRESHOLD_PX = 120;

function inPhoneShell(): boolean {
  try {
    return typeof window !== "undefined" && window.Capacitor?.isNativePlatform?.() === true;
  } catch {
    return false;
  }
}

/** Started once by the boot after the first screen; does nothing with a mouse or without a viewport measure. */
export async function watchMobileKeyboard(): Promise<void> {
  // The phone shell configures its own keyboard plug-in instead.
  if (typeof window === "undefined" || inPhoneShell()) return;
  const viewport = window.visualViewport;
  const coarse = typeof window.matchMedia === "function" && window.matchMedia("(pointer: coarse)").matches;
  if (!viewport || !coarse) return;
  const root = document.documentElement;
  const measure = () => {
    if (window.innerHeight - viewport.height > KEYBOARD_THRESHOLD_PX) {
      root.style.setProperty("--app-height", `${Math.round(viewport.height)}px`);
      root.dataset.keyboard = "open";
      window.scrollTo(0, 0);
    } else {
      root.style.removeProperty("--app-height");
      delete root.dataset.keyboard;
    }
  };
  viewport.addEventListener("resize", measure);
  viewport.addEventListener("scroll", measure);
  measure();
}
