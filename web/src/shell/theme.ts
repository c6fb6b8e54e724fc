// The page's light or dark theme: the device's choice, the system's preference when it has none, and the
// desktop window's own theme kept in step. public/theme-init.js applies the same rule before first paint.
import { hostBridge, invoke } from "./bridge";

export type ThemePreference = "light" | "dark" | "system";
export type ResolvedTheme = "light" | "dark";

export const THEME_STORAGE_KEY = "orvanet.theme";

const DARK_QUERY = "(prefers-color-scheme: dark)";

/** Anything but "light" and "dark" (missing, "system", garbage) reads as "system". */
export function themePreference(value: unknown): ThemePreference {
  return value === "light" || value === "dark" ? value : "system";
}

let preference: ThemePreference = "system";
let initialised = false;
let media: MediaQueryList | null = null;
const listeners = new Set<() => void>();
// Window-theme requests run one after another; each sends the preference current when it starts.
let windowTheme: Promise<void> = Promise.resolve();

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

function storedPreference(): ThemePreference {
  try {
    return themePreference(storage()?.getItem(THEME_STORAGE_KEY));
  } catch {
    return "system";
  }
}

function systemPrefersDark(): boolean {
  try {
    return media?.matches === true;
  } catch {
    return false;
  }
}

function resolved(): ResolvedTheme {
  return preference === "dark" || (preference === "system" && systemPrefersDark()) ? "dark" : "light";
}

function requestWindowTheme(): void {
  const bridge = hostBridge();
  if (!bridge) return;
  windowTheme = windowTheme.then(async () => {
    const current = preference;
    try {
      await invoke(bridge, "plugin:window|set_theme", { theme: current === "system" ? null : current });
    } catch {
      // Not available: the page has switched anyway and the window keeps its theme.
    }
  });
}

function apply(): void {
  const theme = resolved();
  const root = document.documentElement;
  root.setAttribute("data-theme", theme);
  root.style.colorScheme = theme;
  requestWindowTheme();
  for (const listener of [...listeners]) {
    try {
      listener();
    } catch {
      // One listener's failure does not keep the others from hearing the change.
    }
  }
}

function onSystemChange(): void {
  if (preference === "system") apply();
}

function onStorage(event: StorageEvent): void {
  // Another window of this client changed the choice, or cleared local storage (key null).
  if (event.key !== null && event.key !== THEME_STORAGE_KEY) return;
  const local = storage();
  if (event.storageArea && local && event.storageArea !== local) return;
  preference = event.key === null ? "system" : themePreference(event.newValue);
  apply();
}

/** Reads the device's choice, follows the system and other windows, and applies the theme. Runs once. */
export function initializeTheme(): void {
  if (initialised || typeof window === "undefined") return;
  initialised = true;
  preference = storedPreference();
  try {
    media = typeof window.matchMedia === "function" ? window.matchMedia(DARK_QUERY) : null;
  } catch {
    media = null;
  }
  if (media) {
    if (typeof media.addEventListener === "function") media.addEventListener("change", onSystemChange);
    else media.addListener?.(onSystemChange);
  }
  window.addEventListener("storage", onStorage);
  apply();
}

export function getThemePreference(): ThemePreference {
  return preference;
}

/** Calls the listener after every applied change; returns the function that removes it. */
export function subscribeTheme(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Switches this page and stores the choice ("system" too). False when it could not be stored. */
export function setThemePreference(next: ThemePreference): boolean {
  initializeTheme();
  preference = themePreference(next);
  let stored = false;
  try {
    const local = storage();
    if (local) {
      local.setItem(THEME_STORAGE_KEY, preference);
      stored = true;
    }
  } catch {
    stored = false;
  }
  if (typeof window !== "undefined") apply();
  return stored;
}
