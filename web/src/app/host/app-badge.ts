// One number on the application's icon and in the page title: what waits for the person across every company
// this device is signed in to, as the service counts it. Fails soft: no number beats a wrong one.
import { hostBridge, invoke, type HostBridge } from "../../shell/bridge";
import { onLinux, onMac } from "../../shell/platform";
import { dropSignIn, signIns } from "../../core/session";
import type { SignIn } from "../../core/api";
import { badgeCount } from "../../core/api/direct";
import { finalRefusal } from "../../core/api/request";

export const PRODUCT_TITLE = "Orvanet";
export const BADGE_DELAY_MS = 700;
export const BADGE_INTERVAL_MS = 60_000;
export const BADGE_TIMEOUT_MS = 8_000;

export function tabTitle(count: number): string {
  if (!(count > 0)) return PRODUCT_TITLE;
  return `(${count > 99 ? "99+" : String(count)}) ${PRODUCT_TITLE}`;
}

export function overlayText(count: number): string {
  return count > 9 ? "9+" : String(count);
}

/** The red circle laid over the taskbar button, as base64 PNG text; null when nothing could be drawn. */
export function drawOverlay(count: number): string | null {
  try {
    if (typeof document === "undefined") return null;
    const canvas = document.createElement("canvas");
    canvas.width = 32;
    canvas.height = 32;
    const context = canvas.getContext("2d");
    if (!context) return null;
    const text = overlayText(count);
    context.fillStyle = "#d93a2b";
    context.beginPath();
    context.arc(16, 16, 16, 0, Math.PI * 2);
    context.fill();
    context.fillStyle = "#ffffff";
    context.font = `600 ${text.length > 1 ? 17 : 21}px "Segoe UI", system-ui, sans-serif`;
    context.textAlign = "center";
    context.textBaseline = "middle";
    context.fillText(text, 16, 17);
    const url = canvas.toDataURL("image/png");
    const prefix = "data:image/png;base64,";
    return url.startsWith(prefix) && url.length > prefix.length ? url.slice(prefix.length) : null;
  } catch {
    return null;
  }
}

export interface BadgeDeps {
  signIns: () => readonly Pick<SignIn, "token" | "companyId" | "personId">[];
  /** Removes a held sign-in whose token the service refused: it ended elsewhere (signed out, removed, run out). */
  dropSignIn: (gone: Pick<SignIn, "companyId" | "personId">) => Promise<void>;
  bridge: () => HostBridge | null;
  /** The number goes to the launcher's count (the macOS dock, the docks of Linux desktops), not over the taskbar button. */
  launcherCount: () => boolean;
  drawOverlay: (count: number) => string | null;
  setTitle: (title: string) => void;
  target: Pick<EventTarget, "addEventListener" | "removeEventListener"> | null;
}

const defaults = (): BadgeDeps => ({
  signIns,
  dropSignIn,
  bridge: hostBridge,
  launcherCount: () => onMac() || onLinux(),
  drawOverlay,
  setTitle: (title) => {
    if (typeof document !== "undefined") document.title = title;
  },
  target: typeof window !== "undefined" ? window : null,
});

let deps: BadgeDeps = defaults();

// Module state, one per page.
let shown: number | undefined;
let timer: ReturnType<typeof setTimeout> | undefined;
let running = false;
let askedAgain = false;
// Raised by clearing and stopping: a refresh begun before then shows nothing when it ends.
let generation = 0;
let inFlight: AbortController | null = null;
let starts = 0;

/** Tests swap the sign-ins, the host and the page; call with nothing to restore (the module state is reset too). */
export function setBadgeDeps(next?: Partial<BadgeDeps>): void {
  cancel();
  deps = { ...defaults(), ...next };
  shown = undefined;
}

/** The count of one sign-in, or null when the service gave no usable answer (offline, hanging, failing). */
async function countFor(
  entry: Pick<SignIn, "token" | "companyId" | "personId">,
  signal: AbortSignal,
): Promise<number | null> {
  const bound = new AbortController();
  const abort = () => bound.abort();
  signal.addEventListener("abort", abort, { once: true });
  const timeout = setTimeout(abort, BADGE_TIMEOUT_MS);
  try {
    const answer = await badgeCount(entry.token, bound.signal);
    // A failing or overloaded service knows nothing about the count; only its refusal of this sign-in says 0.
    if (answer.status >= 400 && !finalRefusal(answer.status)) return null;
    // A held sign-in the service no longer takes leaves the device's list (never the current one).
    if (answer.status === 401) void deps.dropSignIn(entry).catch(() => {});
    return answer.count ?? 0;
  } catch {
    return null;
  } finally {
    clearTimeout(timeout);
    signal.removeEventListener("abort", abort);
  }
}

function show(count: number): void {
  if (count === shown) return;
  shown = count;
  deps.setTitle(tabTitle(count));
  const bridge = deps.bridge();
  if (bridge) {
    const call = deps.launcherCount()
      ? invoke(bridge, "plugin:window|set_badge_count", { value: count > 0 ? count : null })
      : invoke(bridge, "plugin:window|set_overlay_icon", { value: count > 0 ? deps.drawOverlay(count) : null });
    // An older shell without the permission: the title still says it.
    call.catch(() => {});
    return;
  }
  const nav = typeof navigator !== "undefined" ? (navigator as Navigator & BrowserBadge) : null;
  try {
    if (count > 0) void nav?.setAppBadge?.(count)?.catch(() => {});
    else void nav?.clearAppBadge?.()?.catch(() => {});
  } catch {
    // No application badge in this browser.
  }
}

interface BrowserBadge {
  setAppBadge?: (count: number) => Promise<void>;
  clearAppBadge?: () => Promise<void>;
}

async function run(): Promise<void> {
  if (running) {
    askedAgain = true;
    return;
  }
  running = true;
  const mine = generation;
  const controller = new AbortController();
  inFlight = controller;
  try {
    const list = deps.signIns();
    if (list.length === 0) {
      show(0);
      return;
    }
    const counts = await Promise.all(list.map((s) => countFor(s, controller.signal)));
    if (mine !== generation) return;
    const answered = counts.filter((c): c is number => c !== null);
    if (answered.length === 0) return;
    show(answered.reduce((sum, c) => sum + c, 0));
  } finally {
    if (mine === generation) {
      running = false;
      inFlight = null;
      if (askedAgain) {
        askedAgain = false;
        refreshAppBadge();
      }
    }
  }
}

/** A refresh after `delayMs`; a later call replaces a pending one, so a burst of changes makes one request. */
export function refreshAppBadge(delayMs: number = BADGE_DELAY_MS): void {
  clearTimeout(timer);
  timer = setTimeout(() => {
    timer = undefined;
    void run();
  }, delayMs);
}

// Forgets the pending refresh and any refresh under way.
function cancel(): void {
  generation++;
  clearTimeout(timer);
  timer = undefined;
  inFlight?.abort();
  inFlight = null;
  running = false;
  askedAgain = false;
}

/** Keeps the number current while signed in: now, every minute, on focus and on every visibility change. */
export function startAppBadge(): () => void {
  // A refresh now stands in for any pending one.
  const refreshNow = () => {
    clearTimeout(timer);
    timer = undefined;
    void run();
  };
  refreshNow();
  const interval = setInterval(refreshNow, BADGE_INTERVAL_MS);
  const target = deps.target;
  target?.addEventListener("focus", refreshNow);
  target?.addEventListener("visibilitychange", refreshNow);
  const mine = ++starts;
  let stopped = false;
  return () => {
    if (stopped) return;
    stopped = true;
    clearInterval(interval);
    target?.removeEventListener("focus", refreshNow);
    target?.removeEventListener("visibilitychange", refreshNow);
    // A watch started since (a new token) keeps its own refreshes.
    if (mine === starts) cancel();
  };
}

/** No number at all (signed out of everything); nothing begun before can bring one back. */
export function clearAppBadge(): void {
  cancel();
  show(0);
}
